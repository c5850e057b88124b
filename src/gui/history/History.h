#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class DataRoot;
class Prompter;
struct VoyageState;
namespace Ui {
class Cargohistory;
}

// The cargo history window: the last stored voyages' cargoes of every tank
// of a ship, the current voyage beside them, "Add Voyage", "Delete Voyage"
// and the last cargoes printout. Created once at start-up and built for the
// ship selected then; every opening from the menu builds it again (`create`).
// While it is open it keeps working on the ship it was built for, so that a
// ship changed in the meantime never receives another ship's history.
class History : public QWidget
{
    Q_OBJECT

public:
    // `currentShip` gives the ship selected in the main window; `openFile`
    // opens a written workbook in its application.
    History(VoyageState& state, const DataRoot& paths, Prompter& prompter,
            std::function<QString()> currentShip, std::function<void(const QString&)> openFile,
            QWidget* parent = nullptr);
    ~History() override;

    // Rebuilds the table for the current ship and tank list, then `setData`.
    void create();
    // Fills the current voyage column from the voyage table, then `run`.
    void setData();
    // Creates History.db and its table when missing and shows the stored voyages.
    void run();
    // "Add Voyage": the window's voyages, the current one newest, replace the stored ones.
    void addCargo();
    // "Delete Voyage": takes the newest stored voyage out.
    void delHistory();
    // "Print History": the last cargoes workbook.
    void printHistory();

    // The ship the window was last built for ("" for none).
    const QString& ship() const { return m_ship; }

signals:
    // History.db of `ship` was changed: the tank tooltips are out of date.
    void historyChanged(const QString& ship);

private:
    QString historyFile() const;
    // The row labels and the texts of every cell (columns 0 to 49).
    QStringList labels() const;
    QList<QStringList> cells(int columns) const;
    void setText(int row, int column, const QString& text);
    // False (after a notice) when the stored history could not be read at
    // the last build: the window then shows "-" where voyages are stored, and
    // writing it back would wipe them.
    bool historyReadable(const QString& title);

    VoyageState& m_state;
    const DataRoot& m_paths;
    Prompter& m_prompter;
    std::function<QString()> m_currentShip;
    std::function<void(const QString&)> m_openFile;
    std::unique_ptr<Ui::Cargohistory> m_ui;
    QString m_ship;
    bool m_historyRead = false; // the stored voyages were read at the last build
};
