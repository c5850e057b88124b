#include "gui/history/History.h"

#include "common/DataRoot.h"
#include "common/Failure.h"
#include "core/history/HistoryRules.h"
#include "core/history/HistoryStore.h"
#include "core/history/LastCargoesWorkbook.h"
#include "core/voyage/VoyageState.h"
#include "gui/common/Accent.h"
#include "gui/common/AlignDelegate.h"
#include "gui/common/Prompter.h"
#include "gui/common/RichText.h"
#include "gui/resources/Pictures.h"
#include "ui_History.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHeaderView>
#include <QStyle>

namespace {

const QString LoadTitle = QStringLiteral("Cargo History - Load");
const QString SaveTitle = QStringLiteral("Cargo History - Save");
const QString DeleteTitle = QStringLiteral("Cargo History - Delete");
const QString PrintTitle = QStringLiteral("Cargo History - Print");
const QString NoShip = QStringLiteral("<p>No ship is selected.<p>");
const QColor Accent = accent::colour();

using richtext::paragraph;

} // namespace

History::History(VoyageState& state, const DataRoot& paths, Prompter& prompter,
                 std::function<QString()> currentShip, std::function<void(const QString&)> openFile,
                 QWidget* parent)
    : QWidget(parent), m_state(state), m_paths(paths), m_prompter(prompter),
      m_currentShip(std::move(currentShip)), m_openFile(std::move(openFile)),
      m_ui(std::make_unique<Ui::Cargohistory>())
{
    m_ui->setupUi(this);
    pictures::apply(this);
    setWindowFlag(Qt::Window); // a window of its own, also when it has a parent
    m_ui->tableWidget->clear();
    m_ui->tableWidget->setItemDelegate(new AlignDelegate(m_ui->tableWidget));
    m_ui->tableWidget->verticalHeader()->setStyleSheet(accent::headerStyleSheet(2));

    using failure::guarded;
    connect(m_ui->addpushButton, &QPushButton::clicked, this, guarded("addCargo", [this] { addCargo(); }));
    connect(m_ui->printpushButton, &QPushButton::clicked, this,
            guarded("printHistory", [this] { printHistory(); }));
    connect(m_ui->delpushButton, &QPushButton::clicked, this,
            guarded("delHistory", [this] { delHistory(); }));
    connect(m_ui->backpushButton, &QPushButton::clicked, this, &QWidget::close);

    create();
}

History::~History() = default;

QString History::historyFile() const
{
    return m_paths.shipFile(m_ship, QStringLiteral("History.db"));
}

void History::setText(int row, int column, const QString& text)
{
    QTableWidgetItem* item = m_ui->tableWidget->item(row, column);
    if (item)
        item->setText(text);
    else
        m_ui->tableWidget->setItem(row, column, new QTableWidgetItem(text));
}

QStringList History::labels() const
{
    QStringList out;
    const QTableWidget* table = m_ui->tableWidget;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem* header = table->verticalHeaderItem(r);
        out << (header ? header->text() : QString());
    }
    return out;
}

QList<QStringList> History::cells(int columns) const
{
    QList<QStringList> out;
    const QTableWidget* table = m_ui->tableWidget;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            row << (item ? item->text() : QStringLiteral("-"));
        }
        out << row;
    }
    return out;
}

void History::create()
{
    m_ship = m_currentShip();
    QTableWidget* table = m_ui->tableWidget;
    table->clear();
    table->setRowCount(0); // drops the check boxes of the last build

    m_state.names = history::rowLabels(m_state.tanks1);
    table->setRowCount(int(m_state.names.size()));
    table->setVerticalHeaderLabels(m_state.names);
    table->setColumnCount(history::WindowColumnCount);
    table->horizontalHeader()->hide();

    for (int c = history::StoredVoyageCount - 1; c >= 0; --c) {
        auto* box = new QCheckBox(table);
        box->setChecked(true);
        table->setCellWidget(0, c, box);
    }
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < history::StoredVoyageCount; ++c)
            setText(r, c, QStringLiteral("-"));
    }
    for (int c = 0; c < history::WindowColumnCount; ++c)
        table->setColumnHidden(c, c >= 1 && c <= 42);
    setData();
}

void History::setData()
{
    const QStringList column = history::currentVoyage(labels(), m_state.table, m_state.savename);
    for (int r = 0; r < column.size(); ++r)
        setText(r, history::CurrentVoyageColumn, column.at(r));
    run();
}

void History::run()
{
    QTableWidget* table = m_ui->tableWidget;
    m_historyRead = false;
    if (!m_ship.isEmpty()) {
        const auto stored = history::HistoryStore(historyFile()).load();
        if (!stored) {
            m_prompter.inform(this, LoadTitle, paragraph(stored.error()));
        } else {
            m_historyRead = true;
            // By position: the k-th stored row fills the k-th window row.
            for (int r = 0; r < table->rowCount() && r < stored->size(); ++r) {
                const QStringList& row = stored->at(r);
                for (int c = 0; c < history::StoredVoyageCount; ++c)
                    setText(r, c, row.value(c));
            }
        }
    }
    for (int c = 0; c < table->columnCount() && table->rowCount() > 0; ++c) {
        if (!table->item(0, c))
            setText(0, c, QString());
        table->item(0, c)->setBackground(Accent);
    }
    // Columns as wide as their texts, and the voyage columns wider by room
    // for the check box on either side, so the centred voyage name is never
    // under it.
    table->resizeColumnsToContents();
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                    2 * style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    for (int c = 0; c < history::StoredVoyageCount && c < table->columnCount(); ++c)
        table->setColumnWidth(c, table->columnWidth(c) + 2 * box);
}

bool History::historyReadable(const QString& title)
{
    if (m_historyRead)
        return true;
    m_prompter.inform(this, title,
                      QStringLiteral("<p>The stored cargo history could not be read, so it is not "
                                     "changed: the voyages stored in it would be lost.<p><p>Close the "
                                     "Cargo History and open it again once the file can be read.<p>"));
    return false;
}

void History::addCargo()
{
    if (!m_prompter.ask(this, SaveTitle, QStringLiteral("Save Product(s) to Cargo History?")))
        return;
    if (m_ship.isEmpty()) {
        m_prompter.inform(this, SaveTitle, NoShip);
        return;
    }
    if (!historyReadable(SaveTitle))
        return;
    const QList<QStringList> window = cells(history::WindowColumnCount);
    if (history::repeatsNewest(window) &&
        !m_prompter.askDestructive(
            this, SaveTitle,
            QStringLiteral("<p>The newest stored voyage %1 has the same cargoes in the same tanks.<p>"
                           "<p>Store it again?<p>")
                .arg(richtext::rich(window.value(0).value(history::CurrentVoyageColumn)))))
        return;
    const QString ship = m_ship;
    const Status saved = history::HistoryStore(historyFile()).replace(history::rowsToAdd(labels(), window));
    if (!saved) {
        m_prompter.inform(
            this, SaveTitle,
            paragraph(saved.error()) +
                QStringLiteral("<p>The voyage was not added; the stored history is unchanged.<p>"));
        return;
    }
    create();
    emit historyChanged(ship);
}

void History::delHistory()
{
    if (!m_prompter.askCritical(this, DeleteTitle, QStringLiteral("Delete last record from Cargo History?")))
        return;
    if (m_ship.isEmpty()) {
        m_prompter.inform(this, DeleteTitle, NoShip);
        return;
    }
    if (!historyReadable(DeleteTitle))
        return;
    const QString ship = m_ship;
    const Status deleted = history::HistoryStore(historyFile()).deleteNewest();
    if (!deleted) {
        m_prompter.inform(this, DeleteTitle,
                          paragraph(deleted.error()) +
                              QStringLiteral("<p>Nothing was deleted; the stored history is unchanged.<p>"));
        return;
    }
    create();
    emit historyChanged(ship);
}

void History::printHistory()
{
    if (!m_prompter.ask(this, PrintTitle, QStringLiteral("Print Last Cargoes?")))
        return;
    if (m_ship.isEmpty()) {
        m_prompter.inform(this, PrintTitle, NoShip);
        return;
    }
    const QTableWidget* table = m_ui->tableWidget;
    QList<bool> checked;
    for (int c = 0; c < history::StoredVoyageCount; ++c) {
        const auto* box = qobject_cast<const QCheckBox*>(table->cellWidget(0, c));
        checked << (box && box->isChecked());
    }
    const QList<QStringList> all = cells(history::StoredVoyageCount);
    const QStringList tanks = labels().mid(1);
    const QList<QStringList> lines = history::lastCargoLines(tanks, all.mid(1), checked);

    const auto written =
        history::printLastCargoes(m_paths, m_ship, m_state.savename, lines, QDateTime::currentDateTime());
    if (!written) {
        m_prompter.inform(this, PrintTitle,
                          QStringLiteral("<p>The last cargoes were not printed.<p>") +
                              paragraph(written.error()));
        return;
    }
    m_openFile(*written);
}
