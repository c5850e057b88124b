#pragma once

#include "planning/ProductRow.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class ClickableQTextEdit;
class QGridLayout;

// The tank cells of the grid and the rules by which their texts and colours
// change. The grid does not know the voyage; the main window drives it.
class TankGrid : public QObject
{
    Q_OBJECT

public:
    struct Cell
    {
        QString name;
        double capacity = 0.0;
        int row = 0;
        int column = 0;
    };

    explicit TankGrid(QGridLayout* layout, QObject* parent = nullptr);

    // Builds one cell per entry, in order, with the first-form text and the
    // alignment of its grid column. Every cell's click is forwarded through
    // `clicked`.
    void build(const QList<Cell>& cells);
    // Removes and destroys every cell.
    void clear();

    ClickableQTextEdit* cell(const QString& name) const;
    QStringList names() const { return m_order; }
    bool isEmpty() const { return m_order.isEmpty(); }

    // The lines of a cell's text, first to last (empty for an unknown tank).
    QStringList lines(const QString& name) const;
    // True when the cell shows a product: a second line that is not empty.
    bool showsProduct(const QString& name) const;
    Qt::Alignment lineAlignment(const QString& name, int line) const;
    QColor colour(const QString& name) const;

    // Text reset: second-form text ("1P= 1234.5") and side alignment.
    void textReset(const QString& name);
    // Cell reset: white, then text reset.
    void cellReset(const QString& name);
    // Centres the first line and adds the product name and "load / disch".
    void productLines(const QString& name, const QString& product, const QString& loadPort,
                      const QString& dischPort);
    // Centres the first line and adds "Slack" at the end.
    void slackLine(const QString& name);
    // Deletes the last line together with the break before it.
    void removeLastLine(const QString& name);
    // Side alignment of the first line: 'P' left, 'S' right, 'C' centred,
    // anything else unchanged.
    void sideAlign(const QString& name);
    void alignFirstLine(const QString& name, Qt::Alignment alignment);
    void setColour(const QString& name, const QColor& colour);
    void setColour(const QString& name, const Colour& colour);
    void setToolTip(const QString& name, const QString& tip);
    void setEnabled(bool enabled);

    // "1P = 1234.5" as first built, "1P= 1234.5" after a reset.
    static QString firstForm(const QString& name, double capacity);
    static QString secondForm(const QString& name, double capacity);

signals:
    void clicked(const QString& name);

private:
    QGridLayout* m_layout;
    QMap<QString, ClickableQTextEdit*> m_cells;
    QMap<QString, double> m_capacity;
    QStringList m_order;
};
