// The cargo history window over a temporary data root: building the table,
// "Add Voyage", "Delete Voyage", the printout and what happens when the file
// cannot be used.

#include "HistoryTestSupport.h"
#include "LibreOffice.h"
#include "SampleShips.h"
#include "StrictPrompts.h"
#include "WindowFixture.h"
#include "common/DataRoot.h"
#include "core/history/HistoryStore.h"
#include "core/history/LastCargoes.h"
#include "core/voyage/VoyageState.h"
#include "gui/common/AlignDelegate.h"
#include "gui/history/History.h"
#include "xlsx/SampleWorkbook.h"
#include "xlsx/XlsxReader.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <future>
#include <thread>

using namespace historytest;
using Kind = Prompter::Kind;

namespace {

// Drives the cargo history window through its buttons, then compares the cells on screen, the
// columns stored in SQLite and the prompts shown. The usual order is to fill the state, build the
// window, queue the expected prompts and only then click, because a click runs through its prompts
// before it returns. Table column c shows the stored voyage numbered 50 - c for c from 0 to 48, so
// column 48 is II, the newest, and column 0 is XXXXX, the oldest; column 49 is the current voyage.
// Adding moves the stored voyages one number up, deleting moves them one number down.
const QString SaveTitle = QStringLiteral("Cargo History - Save");
const QString SaveText = QStringLiteral("Save Product(s) to Cargo History?");
const QString DeleteTitle = QStringLiteral("Cargo History - Delete");
const QString DeleteText = QStringLiteral("Delete last record from Cargo History?");
const QString PrintTitle = QStringLiteral("Cargo History - Print");
const QString PrintText = QStringLiteral("Print Last Cargoes?");
const QColor Accent(27, 198, 244);
// The order here is the order of the table rows below the voyage row: 1P is row 1 and 2S is row 4.
// The lists expected for a whole column follow it.
const QStringList Tanks{"1P", "1S", "2P", "2S"};

// Sets only the product name and its tanks. An empty tank list makes a product that is in no tank,
// as currentVoyageStored uses.
ProductRow stowed(const QString& name, const QStringList& tanks)
{
    ProductRow p;
    p.product = name;
    p.tanks = tanks;
    return p;
}

// The ships Alpha and Bravo, the tank list of Alpha, and a window.
struct Fixture : WindowFixture<History>
{
    // The tank list must be in place before the window is built, since the row count comes from
    // it: four tanks give five rows.
    Fixture() { state.tanks1 = Tanks; }

    QString file(const QString& s = QStringLiteral("Alpha")) const
    {
        return paths.shipFile(s, QStringLiteral("History.db"));
    }

    // A missing item gives a marker text that differs from both an empty cell and a dash, so a
    // comparison fails instead of a null pointer being followed.
    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = table()->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    // Reads from row 0 down, so the voyage name comes first and the tanks follow. The result has
    // the same layout as storedColumn, which lists the rows in ID order.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < table()->rowCount(); ++r)
            out << cell(r, c);
        return out;
    }

    // A stored history of the given tanks in which the column numbered k
    // holds "v<k>" in the voyage row and "<tank> v<k>" in the tank rows.
    void storeNumberedHistory(const QStringList& tanks = Tanks, const QString& s = QStringLiteral("Alpha"))
    {
        // Row 0 is the voyage row, so from r = 1 on names.at(r) is a tank. With the default tanks,
        // r = 3 and k = 7 give "2P v7", and r = 0 gives "v7".
        const QStringList names = QStringList{QStringLiteral("Voyage")} + tanks;
        // makeRows hands over 49 voyages, numbered 50 down to 2, and nothing for column I. Each
        // text carries its own number, so a voyage that moves to another column can be recognised.
        const Status stored = history::HistoryStore(file(s)).replace(makeRows(names, [&](int r, int k) {
            return r == 0 ? QStringLiteral("v%1").arg(k) : names.at(r) + QStringLiteral(" v%1").arg(k);
        }));
        // QVERIFY would only leave this helper and let the test go on without its data, so a
        // failed store stops the whole run.
        if (!stored)
            qFatal("%s", qPrintable(stored.error()));
    }

    // Sets the voyage and presses "Add Voyage", answering Yes.
    void addVoyage(const QString& name, const VoyageTable& table)
    {
        state.savename = name;
        state.table = table;
        // Rebuilding copies savename and table into column 49, and the click stores that column.
        // Without it the window would add the voyage of its last build. The stored columns are
        // loaded again too, so unsaved edits are lost.
        window->create(); // as opening the window from the menu does
        // Queued before the click, since the question is answered while click() is still running.
        prompts.expect(Kind::Question, SaveTitle, SaveText, true);
        button("addpushButton")->click();
    }
};

} // namespace

// Lets QVariant carry a VoyageTable, which is how QTest::addColumn and QFETCH pass the table to
// currentVoyageStored.
Q_DECLARE_METATYPE(VoyageTable)

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    // Resources linked in from a static library are not registered on their own; the window icon
    // checked below depends on such registration.
    void initTestCase() { Q_INIT_RESOURCE(icons); }

    // Starts without a stored history, so building the window has to create the file and fill the
    // stored columns with dashes.
    void formAndFirstOpening()
    {
        Fixture f;
        f.state.savename = QStringLiteral("2024/07");
        f.state.table = {stowed("Methanol", {"1P", "2S"}), stowed("Benzene", {"1S"})};
        History& w = f.open();
        VERIFY_PROMPTS(f.prompts);

        QCOMPARE(w.objectName(), QStringLiteral("Cargohistory"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Cargo History"));
        QCOMPARE(w.size(), QSize(895, 645));
        QVERIFY(!w.windowIcon().isNull());
        QVERIFY(w.isWindow());
        QVERIFY(!w.isVisible());
        const QList<std::pair<const char*, QString>> buttons{{"addpushButton", "Add Voyage"},
                                                             {"printpushButton", "Print History"},
                                                             {"delpushButton", "Delete Last Voyage Record"},
                                                             {"backpushButton", "Return to Stowage"}};
        // The layout places the buttons when the window is shown, so their positions are compared
        // only after this.
        w.show();
        int lastX = -1;
        for (const auto& [name, text] : buttons) {
            QPushButton* b = f.button(name);
            QVERIFY2(b, name);
            QCOMPARE(b->text(), text);
            QVERIFY(b->geometry().x() > lastX); // side by side, in this order
            lastX = b->geometry().x();
        }
        QCOMPARE(f.button("backpushButton")->styleSheet(),
                 QStringLiteral("background-color: rgb(27, 198, 244);"));
        QVERIFY(f.button("backpushButton")->geometry().right() > w.width() - 40); // buttons at the right

        QTableWidget* t = f.table();
        QCOMPARE(t->rowCount(), 5);
        QCOMPARE(t->columnCount(), 50);
        QStringList labels;
        for (int r = 0; r < t->rowCount(); ++r)
            labels << t->verticalHeaderItem(r)->text();
        QCOMPARE(labels, (QStringList{"Voyage", "1P", "1S", "2P", "2S"}));
        QCOMPARE(f.state.names, labels);
        QVERIFY(t->horizontalHeader()->isHidden());
        QCOMPARE(t->verticalHeader()->styleSheet(),
                 QStringLiteral("::section{Background-color:rgb(27, 198, 244);border-radius:2px;}"));
        QVERIFY(qobject_cast<AlignDelegate*>(t->itemDelegate()));
        for (int c = 0; c < 50; ++c) {
            // Columns 1 to 42, voyages 49 to 8, are hidden. Column 0 with the oldest voyage, 43 to
            // 48 with voyages 7 to 2 and the current column 49 stay visible.
            QCOMPARE(t->isColumnHidden(c), c >= 1 && c <= 42);
            auto* box = qobject_cast<QCheckBox*>(t->cellWidget(0, c));
            // The boxes pick stored voyages for printing, so the current voyage in column 49 has
            // none.
            QCOMPARE(box != nullptr, c < 49);
            if (box)
                QVERIFY(box->isChecked());
            QCOMPARE(t->item(0, c)->background().color(), Accent);
        }
        for (int c : {0, 43, 48})
            QCOMPARE(f.column(c), (QStringList{"-", "-", "-", "-", "-"}));
        // The product list is turned into one text per tank: Methanol in 1P and 2S fills rows 1
        // and 4, Benzene in 1S fills row 2, and 2P, with nothing stowed, gets a dash.
        QCOMPARE(f.column(49), (QStringList{"2024/07", "Methanol", "Benzene", "-", "Methanol"}));

        // The file is made with its table and no rows.
        QCOMPARE(declaredColumns(f.file()).size(), 52);
        QVERIFY(storedRows(f.file()).isEmpty());
        QCOMPARE(w.ship(), QStringLiteral("Alpha"));

        f.button("backpushButton")->click();
        QVERIFY(!w.isVisible());
    }

    void addThreeVoyagesThenDeleteTheNewest()
    {
        Fixture f;
        f.open();
        // The window object stays the same when create() rebuilds it, so one spy counts the
        // changes of the whole test.
        QSignalSpy changed(f.window.get(), &History::historyChanged);
        f.addVoyage("A", {stowed("Methanol", {"1P"}), stowed("Benzene", {"2S"})});
        f.addVoyage("B", {stowed("Xylene", {"1P", "1S"})});
        f.addVoyage("C", {stowed("Toluene", {"2P"})});
        VERIFY_PROMPTS(f.prompts);
        QCOMPARE(changed.size(), 3);

        const QStringList a{"A", "Methanol", "-", "-", "Benzene"};
        const QStringList b{"B", "Xylene", "Xylene", "-", "-"};
        const QStringList c{"C", "-", "-", "Toluene", "-"};
        // Three additions moved A twice, from II to III to IV. B moved once, and C is where it was
        // stored.
        QCOMPARE(storedColumn(f.file(), "II"), c);
        QCOMPARE(storedColumn(f.file(), "III"), b);
        QCOMPARE(storedColumn(f.file(), "IV"), a);
        QCOMPARE(storedColumn(f.file(), "V"), (QStringList{"-", "-", "-", "-", "-"}));
        // Adding leaves column I NULL in all rows; the deletion below fills it.
        QCOMPARE(storedColumn(f.file(), "I"), (QStringList{Null, Null, Null, Null, Null}));
        QCOMPARE(storedColumn(f.file(), "XXXXX"), (QStringList{"-", "-", "-", "-", "-"}));
        // Right after adding, the voyage shows as the newest stored one and as the current one.
        QCOMPARE(f.column(48), c);
        QCOMPARE(f.column(49), c);

        f.prompts.expect(Kind::CriticalQuestion, DeleteTitle, DeleteText, true);
        f.button("delpushButton")->click();
        VERIFY_PROMPTS(f.prompts);
        QCOMPARE(changed.size(), 4);
        for (const QList<QVariant>& args : std::as_const(changed))
            QCOMPARE(args.value(0).toString(), QStringLiteral("Alpha"));
        // Deleting moves each voyage one number down: B from III to II, A from IV to III. C, which
        // was II, is not erased but ends up in column I, which the stored part of the table does
        // not show.
        QCOMPARE(storedColumn(f.file(), "II"), b);
        QCOMPARE(storedColumn(f.file(), "III"), a);
        QCOMPARE(storedColumn(f.file(), "I"), c);
        QCOMPARE(storedColumn(f.file(), "XXXXX"), (QStringList{"-", "-", "-", "-", "-"}));
        QCOMPARE(f.column(48), b);
        QCOMPARE(f.column(47), a);
        // A deletion moves values between columns; the rows for the voyage and the tanks stay.
        QCOMPARE(storedRows(f.file()).size(), 5);

        // The main window's tooltips, read from the same file, see the change.
        const auto tips = history::readCargoColumns(f.file());
        // Newest first, with dashes left out: 1P has Xylene from B in II and Methanol from A in
        // III, so the tip names two cargoes.
        QCOMPARE(history::lastCargoesTip(tips.value("1P")),
                 QStringLiteral("Last 3 Cargoes: \nXylene, Methanol"));
        // Toluene was in 2P only on the deleted voyage C, which is now in column I. The empty list
        // shows that the tip does not count that column.
        QCOMPARE(history::lastCargoesTip(tips.value("2P")), QStringLiteral("Last 3 Cargoes: \n"));
    }

    // A long voyage name shows whole beside its check box: the column is
    // wide enough for the centred name with the box's room on either side.
    void voyageNamesClearTheirCheckBoxes()
    {
        Fixture f;
        f.open();
        f.addVoyage("V01 Rotterdam-Lavera-Genova", {stowed("Methyl tert-butyl ether", {"1P"})});
        VERIFY_PROMPTS(f.prompts);
        QTableWidget* t = f.table();
        QCOMPARE(f.cell(0, 48), QStringLiteral("V01 Rotterdam-Lavera-Genova"));
        const QWidget* box = t->cellWidget(0, 48);
        QVERIFY(box);
        const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth);
        for (int row : {0, 1}) {
            const int text = t->fontMetrics().horizontalAdvance(f.cell(row, 48));
            // The text is centred, so half the spare width lies on either side. A column of 220
            // with a text of 180 leaves 20 there, which has to cover the indicator.
            QVERIFY2((t->columnWidth(48) - text) / 2 >= indicator,
                     qPrintable(
                         QStringLiteral("row %1: %2 wide in %3").arg(row).arg(text).arg(t->columnWidth(48))));
        }
    }

    void answeringNoChangesNothing_data()
    {
        QTest::addColumn<QString>("button");
        // The object name of the button also selects which question the test queues.
        QTest::newRow("Add Voyage") << "addpushButton";
        QTest::newRow("Delete Voyage") << "delpushButton";
        QTest::newRow("Print History") << "printpushButton";
    }
    void answeringNoChangesNothing()
    {
        QFETCH(QString, button);
        Fixture f;
        f.storeNumberedHistory();
        f.state.savename = QStringLiteral("NEW");
        f.state.table = {stowed("Methanol", {"1P"})};
        f.open();
        // Taken after the window is built, so that a difference comes from the click and not from
        // the opening.
        const QByteArray before = readAll(f.file());
        const QStringList shown = f.column(48);
        QSignalSpy changed(f.window.get(), &History::historyChanged);
        if (button == QLatin1String("addpushButton"))
            f.prompts.expect(Kind::Question, SaveTitle, SaveText, false);
        else if (button == QLatin1String("delpushButton"))
            f.prompts.expect(Kind::CriticalQuestion, DeleteTitle, DeleteText, false);
        else
            f.prompts.expect(Kind::Question, PrintTitle, PrintText, false);
        f.button(qPrintable(button))->click();
        VERIFY_PROMPTS(f.prompts);
        // Bytes are stricter than rows: a write that left the same values but altered the file
        // would be seen too.
        QCOMPARE(readAll(f.file()), before);
        QCOMPARE(f.column(48), shown);
        QCOMPARE(changed.size(), 0);
        QVERIFY(f.opened.isEmpty());
        // For the print button, No has to stop the work before the workbook is written, not just
        // before it is opened.
        QVERIFY(!QFile::exists(f.paths.dataFile("Alpha - Last Cargoes.xlsx")));
    }

    void aFullHistoryDropsTheOldestVoyage()
    {
        Fixture f;
        // All 49 slots from II to XXXXX are taken, so the voyage in XXXXX has to make room for a
        // new one.
        f.storeNumberedHistory();
        f.open();
        // The window shows XXXXX in column 0 and VII .. II in 43 .. 48.
        QCOMPARE(f.cell(0, 0), QStringLiteral("v50"));
        // 50 - 43 = 7, and for column 20 below 50 - 20 = 30. Hidden columns must be loaded as
        // well, because a save moves their voyages along with the visible ones.
        QCOMPARE(f.cell(1, 43), QStringLiteral("1P v7"));
        QCOMPARE(f.cell(4, 48), QStringLiteral("2S v2"));
        QCOMPARE(f.cell(2, 20), QStringLiteral("1S v30")); // hidden, but loaded

        f.addVoyage("NEW", {stowed("Methanol", {"1S"})});
        VERIFY_PROMPTS(f.prompts);
        QCOMPARE(storedColumn(f.file(), "II"), (QStringList{"NEW", "-", "Methanol", "-", "-"}));
        // Every stored voyage moved one column older; v50 is gone.
        for (int k = 3; k <= 50; ++k) {
            // For k = 3 this expects v2, for k = 50 it expects v49. Rows 0 and 4 are the first and
            // the last, so a shift that missed the later rows would be noticed.
            const QStringList column = storedColumn(f.file(), history::voyageColumn(k));
            QCOMPARE(column.value(0), QStringLiteral("v%1").arg(k - 1));
            QCOMPARE(column.value(4), QStringLiteral("2S v%1").arg(k - 1));
        }
        for (const QStringList& row : storedRows(f.file()))
            QVERIFY(!row.join(QLatin1Char('|')).contains(QStringLiteral("v50")));
    }

    void anEditedCellIsStoredWithItsVoyage()
    {
        Fixture f;
        f.storeNumberedHistory();
        f.open();
        // A save takes the cells as they stand in the table. Column 47 is III, so the edit has to
        // come out in IV.
        f.table()->item(1, 47)->setText(QStringLiteral("Edited")); // III of tank 1P
        f.table()->item(3, 0)->setText(QStringLiteral("Lost"));    // the oldest slot is not written
        // addVoyage is not used here: its create() would load the stored values again and lose
        // both edits before the click.
        f.prompts.expect(Kind::Question, SaveTitle, SaveText);
        f.button("addpushButton")->click();
        VERIFY_PROMPTS(f.prompts);
        QCOMPARE(storedColumn(f.file(), "IV").value(1), QStringLiteral("Edited"));
        // XXXXX is overwritten with voyage 49 when a voyage is added, so the text typed into
        // column 0 leaves no trace.
        QCOMPARE(storedColumn(f.file(), "XXXXX").value(3), QStringLiteral("2P v49"));
    }

    // What the current voyage column holds is what gets stored as II.
    void currentVoyageStored_data()
    {
        QTest::addColumn<QString>("voyage");
        QTest::addColumn<VoyageTable>("table");
        QTest::addColumn<QStringList>("stored");
        // With no tank filled the voyage name is left out too: the whole column is dashes although
        // savename is set.
        QTest::newRow("no product in a tank")
            << "2024/07" << VoyageTable{stowed("Methanol", {})} << QStringList{"-", "-", "-", "-", "-"};
        // Once a tank has a product, an empty name is stored as an empty text and not as a dash.
        QTest::newRow("unsaved voyage")
            << "" << VoyageTable{stowed("Methanol", {"2P"})} << QStringList{"", "-", "-", "Methanol", "-"};
    }
    void currentVoyageStored()
    {
        QFETCH(QString, voyage);
        QFETCH(VoyageTable, table);
        QFETCH(QStringList, stored);
        Fixture f;
        f.state.savename = voyage;
        f.state.table = table;
        f.open();
        // Compared before the click as well, so that a failure shows whether building or storing
        // the column went wrong.
        QCOMPARE(f.column(49), stored);
        f.addVoyage(voyage, table);
        VERIFY_PROMPTS(f.prompts);
        QCOMPARE(storedColumn(f.file(), "II"), stored);
    }

    // The same voyage with the same cargoes again would record each cargo
    // twice (tank cleaning reads "Methanol, Methanol"): asked first, No the
    // default. Another name or another cargo is stored without a question.
    void addingTheSameVoyageAgainAsks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tank");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<bool>("storedTwice");
        // The name and tank describe the second voyage; the first is A with Methanol in 1P. An
        // answer of 0 is No and 1 is Yes.
        QTest::newRow("same, No") << "A"
                                  << "1P" << 0 << false;
        QTest::newRow("same, Yes") << "A"
                                   << "1P" << 1 << true;
        // The name alone does not make a repeat: the same cargo in 2S instead of 1P is stored
        // without the extra question.
        QTest::newRow("another tank") << "A"
                                      << "2S" << -1 << true;
        QTest::newRow("another name") << "B"
                                      << "1P" << -1 << true;
    }
    void addingTheSameVoyageAgainAsks()
    {
        QFETCH(QString, name);
        QFETCH(QString, tank);
        QFETCH(int, answer);
        QFETCH(bool, storedTwice);
        Fixture f;
        f.open();
        f.addVoyage("A", {stowed("Methanol", {"1P"})});
        VERIFY_PROMPTS(f.prompts);
        const QList<QStringList> once = storedRows(f.file());
        if (answer >= 0) {
            f.state.savename = name;
            f.state.table = {stowed("Methanol", {tank})};
            f.window->create();
            // The steps of addVoyage are written out here, because the second question has to be
            // queued after the first and before the click.
            f.prompts.expect(Kind::Question, SaveTitle, SaveText);
            f.prompts.expect(Kind::Question, SaveTitle,
                             QStringLiteral("<p>The newest stored voyage A has the same cargoes in the same "
                                            "tanks.<p><p>Store it again?<p>"),
                             answer == 1);
            f.button("addpushButton")->click();
            QVERIFY(f.prompter.history().last().defaultNo);
        } else {
            // addVoyage queues the save question only, so a repeat question would be one this test
            // did not announce.
            f.addVoyage(name, {stowed("Methanol", {tank})});
        }
        VERIFY_PROMPTS(f.prompts);
        if (!storedTwice) {
            QCOMPARE(storedRows(f.file()), once);
            return;
        }
        // The second voyage is in II and the first has moved to III with its cargo, where row 1 is
        // tank 1P.
        QCOMPARE(storedColumn(f.file(), "II").value(0), name);
        QCOMPARE(storedColumn(f.file(), "III").value(0), QStringLiteral("A"));
        QCOMPARE(storedColumn(f.file(), "III").value(1), QStringLiteral("Methanol"));
    }

    void storedRowsAreShownByPosition()
    {
        Fixture f;
        f.storeNumberedHistory(); // Voyage, 1P, 1S, 2P, 2S
        // Neither of these tanks is in the stored rows. Matching by name would show dashes;
        // matching by position shows the first three stored rows under the new labels.
        f.state.tanks1 = QStringList{"3P", "3S"};
        f.open();
        QCOMPARE(f.table()->rowCount(), 3);
        QCOMPARE(f.column(48), (QStringList{"v2", "1P v2", "1S v2"}));
        // Fewer stored rows than tanks: the rest keep "-".
        f.state.tanks1 = QStringList{"1P", "1S", "2P", "2S", "3P", "3S"};
        f.window->create();
        QCOMPARE(f.column(48), (QStringList{"v2", "1P v2", "1S v2", "2P v2", "2S v2", "-", "-"}));
        VERIFY_PROMPTS(f.prompts);
    }

    // A file that cannot be written: the officer is told which one and why,
    // and the stored history is whole.
    void failedChangesAreReported_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        // "trigger" makes SQLite refuse a statement, "locked" makes another connection hold the
        // write lock. The reason is the SQLite error text that the notice has to pass on.
        QTest::newRow("add, fifth row refused") << "addpushButton"
                                                << "trigger"
                                                << "disk full";
        QTest::newRow("add, locked") << "addpushButton"
                                     << "locked"
                                     << "database is locked";
        QTest::newRow("delete, refused") << "delpushButton"
                                         << "trigger"
                                         << "disk full";
        QTest::newRow("delete, locked") << "delpushButton"
                                        << "locked"
                                        << "database is locked";
    }
    void failedChangesAreReported()
    {
        QFETCH(QString, button);
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        Fixture f;
        f.storeNumberedHistory();
        f.state.savename = QStringLiteral("NEW");
        f.state.table = {stowed("Methanol", {"1P"})};
        // The window is built while the file still works. After a failed load the buttons give a
        // different notice, which anUnreadHistoryIsNeverWrittenBack covers.
        f.open();
        const QList<QStringList> before = storedRows(f.file());
        std::unique_ptr<SQLite::Database> locker;
        {
            SQLite::Database db(f.file().toStdString(), SQLite::OPEN_READWRITE);
            // The condition counts the rows already present. When rows go into an emptied table,
            // the counts before the inserts are 0, 1, 2, 3 and 4, so four rows go in and the fifth
            // aborts. The old rows survive that only if the whole save is one transaction.
            db.exec("CREATE TRIGGER refuse_fifth BEFORE INSERT ON History "
                    "WHEN (SELECT count(*) FROM History) >= 4 BEGIN SELECT RAISE(ABORT, 'disk full'); END");
            db.exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON History BEGIN SELECT RAISE(ABORT, 'disk "
                    "full'); END");
        }
        if (fault == QLatin1String("locked")) {
            // The triggers are removed again for this case, so that the lock is the only cause of
            // the failure.
            SQLite::Database db(f.file().toStdString(), SQLite::OPEN_READWRITE);
            db.exec("DROP TRIGGER refuse_fifth");
            db.exec("DROP TRIGGER refuse_update");
            locker = std::make_unique<SQLite::Database>(f.file().toStdString(), SQLite::OPEN_READWRITE);
            // Takes the write lock at once instead of at the first write. Other connections can
            // still read, but a write that finds the lock held to the end of its wait fails with
            // "database is locked".
            locker->exec("BEGIN IMMEDIATE");
        }
        QSignalSpy changed(f.window.get(), &History::historyChanged);
        const bool adding = button == QLatin1String("addpushButton");
        if (adding)
            f.prompts.expect(Kind::Question, SaveTitle, SaveText);
        else
            f.prompts.expect(Kind::CriticalQuestion, DeleteTitle, DeleteText);
        // The path is expected as the user sees it: native separators first, then HTML escaping,
        // because the notice is HTML.
        f.prompts.expectNoticeContaining(
            adding ? SaveTitle : DeleteTitle,
            {QStringLiteral("<p>The cargo history &quot;") +
                 QDir::toNativeSeparators(f.file()).toHtmlEscaped() +
                 QStringLiteral("&quot; cannot be written: "),
             reason,
             adding ? QStringLiteral("<p>The voyage was not added; the stored history is unchanged.<p>")
                    : QStringLiteral("<p>Nothing was deleted; the stored history is unchanged.<p>")});
        f.button(qPrintable(button))->click();
        VERIFY_PROMPTS(f.prompts);
        // Closing the connection rolls back its open transaction and frees the file before it is
        // read again.
        locker.reset();
        QCOMPARE(storedRows(f.file()), before);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(f.cell(1, 48), QStringLiteral("1P v2")); // the window is left as it was
    }

    void aDamagedFileIsReportedWhenTheWindowIsBuilt()
    {
        Fixture f;
        QFile damaged(f.file());
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // A SQLite file begins with a fixed header, which these bytes lack, so SQLite rejects the
        // file with the text expected in the notice.
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        f.prompts.expectNoticeContaining(
            QStringLiteral("Cargo History - Load"),
            {QStringLiteral("<p>The cargo history &quot;") +
             QDir::toNativeSeparators(f.file()).toHtmlEscaped() +
             QStringLiteral("&quot; cannot be read: file is not a database.<p>")});
        f.open();
        VERIFY_PROMPTS(f.prompts);
        QCOMPARE(f.column(48), (QStringList{"-", "-", "-", "-", "-"}));
        // Building the window creates a missing file, but it must not replace an unreadable one
        // with a fresh table.
        QCOMPARE(readAll(f.file()), QByteArray(4096, 'x'));
    }

    // Another program holding the file for a moment: the window waits for it
    // and shows the stored voyages.
    void aBriefLockIsWaitedFor()
    {
        Fixture f;
        f.storeNumberedHistory();
        std::promise<void> locked;
        // The lock is held from a second thread because open() blocks the main thread, where the
        // widgets have to live.
        std::thread holder([&] {
            SQLite::Database db(f.file().toStdString(), SQLite::OPEN_READWRITE);
            // In SQLite's default journal mode an exclusive lock keeps readers out too; an
            // immediate one would let the window load without waiting.
            db.exec("BEGIN EXCLUSIVE");
            // Signalled only once the lock is held. Otherwise open() could read the file first,
            // and the test would pass without any wait.
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            db.exec("COMMIT");
        });
        locked.get_future().wait();
        f.open();
        // Joined before the checks, because a failed check returns from the test, and destroying a
        // thread that is still joinable ends the program.
        holder.join();
        VERIFY_PROMPTS(f.prompts);
        QCOMPARE(f.column(48), (QStringList{"v2", "1P v2", "1S v2", "2P v2", "2S v2"}));
    }

    // A history that could not be read shows "-" for every stored voyage:
    // neither button may write that back over the file until it was read.
    void anUnreadHistoryIsNeverWrittenBack_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("add") << true;
        QTest::newRow("delete") << false;
    }
    void anUnreadHistoryIsNeverWrittenBack()
    {
        QFETCH(bool, adding);
        Fixture f;
        f.storeNumberedHistory();
        f.state.savename = QStringLiteral("NEW");
        f.state.table = {stowed("Methanol", {"1P"})};
        // Read before the lock is taken, which would block this read as well.
        const QList<QStringList> before = storedRows(f.file());
        {
            SQLite::Database locker(f.file().toStdString(), SQLite::OPEN_READWRITE);
            // The lock lasts until the end of this block and so outlives open(): the window stops
            // waiting and reports the failed load.
            locker.exec("BEGIN EXCLUSIVE");
            f.prompts.expectNoticeContaining(QStringLiteral("Cargo History - Load"),
                                             {QStringLiteral("database is locked")});
            f.open();
            VERIFY_PROMPTS(f.prompts);
        }
        QCOMPARE(f.column(48), (QStringList{"-", "-", "-", "-", "-"}));
        const QString title = adding ? SaveTitle : DeleteTitle;
        if (adding)
            f.prompts.expect(Kind::Question, SaveTitle, SaveText);
        else
            f.prompts.expect(Kind::CriticalQuestion, DeleteTitle, DeleteText);
        f.prompts.expect(Kind::Notice, title,
                         QStringLiteral("<p>The stored cargo history could not be read, so it is not "
                                        "changed: the voyages stored in it would be lost.<p><p>Close the "
                                        "Cargo History and open it again once the file can be read.<p>"));
        QSignalSpy changed(f.window.get(), &History::historyChanged);
        f.button(adding ? "addpushButton" : "delpushButton")->click();
        VERIFY_PROMPTS(f.prompts);
        // The lock was already gone at the click, so the file itself would have accepted a write.
        // The failed load has to prevent it, or the dashes on screen would replace 49 voyages.
        QCOMPARE(storedRows(f.file()), before);
        QCOMPARE(changed.size(), 0);

        // Opened again once the file can be read, the window works as before.
        f.window->create();
        QCOMPARE(f.column(48), (QStringList{"v2", "1P v2", "1S v2", "2P v2", "2S v2"}));
        if (adding)
            f.prompts.expect(Kind::Question, SaveTitle, SaveText);
        else
            f.prompts.expect(Kind::CriticalQuestion, DeleteTitle, DeleteText);
        f.button(adding ? "addpushButton" : "delpushButton")->click();
        VERIFY_PROMPTS(f.prompts);
        // The spy was set before the refused click, so a count of 1 covers both clicks.
        QCOMPARE(changed.size(), 1);
        // Adding puts NEW in II. Deleting takes v2 out, and v3 moves from III to II.
        QCOMPARE(storedColumn(f.file(), "II").value(0),
                 adding ? QStringLiteral("NEW") : QStringLiteral("v3"));
    }

    // The window keeps working on the ship it was built for: a ship changed
    // in the main window meanwhile never receives this history.
    void aChangedShipKeepsItsOwnHistory()
    {
        Fixture f;
        f.storeNumberedHistory(Tanks, QStringLiteral("Bravo"));
        // Bravo has a history of its own, so a write to the wrong ship would change these bytes.
        const QByteArray bravo = readAll(f.file("Bravo"));
        f.state.savename = QStringLiteral("A1");
        f.state.table = {stowed("Methanol", {"1P"})};
        f.open();
        // Changes the selection after the window was built for Alpha, without rebuilding it.
        f.ship = QStringLiteral("Bravo");
        QSignalSpy changed(f.window.get(), &History::historyChanged);
        f.prompts.expect(Kind::Question, SaveTitle, SaveText);
        f.button("addpushButton")->click();
        VERIFY_PROMPTS(f.prompts);
        QCOMPARE(readAll(f.file("Bravo")), bravo);
        QCOMPARE(storedColumn(f.file(), "II"), (QStringList{"A1", "Methanol", "-", "-", "-"}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0].value(0).toString(), QStringLiteral("Alpha"));
        // Rebuilt afterwards, as from the menu, for the ship selected now.
        QCOMPARE(f.window->ship(), QStringLiteral("Bravo"));
    }

    void withoutAShipNothingIsWritten()
    {
        Fixture f;
        f.ship.clear();
        f.state.tanks1.clear();
        f.open();
        QCOMPARE(f.table()->rowCount(), 1);
        // Without a ship name the path could end in the data folder itself, so a stray file is
        // looked for there, after building and again after the click.
        QVERIFY(!QFile::exists(f.paths.dataFile("History.db")));
        f.prompts.expect(Kind::Question, SaveTitle, SaveText);
        // The missing ship is reported only after the save question has been answered.
        f.prompts.expect(Kind::Notice, SaveTitle, QStringLiteral("<p>No ship is selected.<p>"));
        f.button("addpushButton")->click();
        VERIFY_PROMPTS(f.prompts);
        QVERIFY(!QFile::exists(f.paths.dataFile("History.db")));
    }

    void printTakesTheCheckedVoyagesNewestFirst()
    {
        Fixture f;
        QVERIFY(history::HistoryStore(f.file()).replace(
            makeRows(QStringList{"Voyage"} + Tanks, [](int r, int k) -> QString {
                // 1P: D (newest) .. A; 1S only "-"; 2P two cargoes; 2S one in the oldest slot.
                static const QStringList p1{"A", "B", "C", "D"};
                // Voyages 5 to 2 become A to D: 5 - 5 = 0 gives A and 5 - 2 = 3 gives D.
                if (r == 1 && k <= 5)
                    return p1.at(5 - k);
                // Benzene is in II and Methanol in III, so leaving II out must bring Methanol
                // forward.
                if (r == 3 && k <= 3)
                    return k == 2 ? QStringLiteral("Benzene") : QStringLiteral("Methanol");
                // Placed in XXXXX so that the search for cargoes has to cross the hidden columns
                // to the far end of the history.
                if (r == 4 && k == 50)
                    return QStringLiteral("Oldest");
                return QStringLiteral("-");
            })));
        f.state.savename = QStringLiteral("2024/07");
        f.open();
        auto* newest = qobject_cast<QCheckBox*>(f.table()->cellWidget(0, 48));
        QVERIFY(newest);
        // Leaves voyage II out of the printout, which takes away D in 1P and Benzene in 2P.
        newest->setChecked(false);
        f.table()->item(1, 49)->setText(QStringLiteral("Current only")); // never printed

        f.prompts.expect(Kind::Question, PrintTitle, PrintText);
        f.button("printpushButton")->click();
        VERIFY_PROMPTS(f.prompts);
        const QString target = f.paths.dataFile(QStringLiteral("Alpha - Last Cargoes.xlsx"));
        QCOMPARE(f.opened, QStringList{target});
        const auto read = xlsxtest::readWorkbook(target);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        const xlsxtest::Sheet* s = read.sheet(QStringLiteral("Cargo Hisory"));
        QVERIFY(s);
        QCOMPARE(s->cell("A6").value, QStringLiteral("Last Cargoes Alpha Spirit Voyage: 2024/07"));
        // Row 9 is the heading and rows 10 to 13 are the four tanks; B holds the tank and C to E
        // up to three cargoes.
        QCOMPARE(s->tables.value(0).ref, QStringLiteral("B9:E13"));
        // Dashes are skipped, not printed, so Oldest comes first in 2S although 48 slots lie
        // before it. A tank without cargo keeps its row, with empty cells.
        const QList<QStringList> expected{
            {"1P", "C", "B", "A"}, {"1S", "", "", ""}, {"2P", "Methanol", "", ""}, {"2S", "Oldest", "", ""}};
        for (int r = 0; r < 4; ++r) {
            QStringList row;
            // Entry r is on sheet row 10 + r, so r = 3 reads B13 to E13.
            for (const char* col : {"B", "C", "D", "E"})
                row << s->cell(QLatin1String(col) + QString::number(10 + r)).value;
            QCOMPARE(row, expected.at(r));
        }

        // Checked again on the next build.
        f.window->create();
        QVERIFY(qobject_cast<QCheckBox*>(f.table()->cellWidget(0, 48))->isChecked());
    }

    void printWithoutParticularsKeepsTheOlderWorkbook()
    {
        Fixture f;
        f.open();
        const QString target = f.paths.dataFile(QStringLiteral("Alpha - Last Cargoes.xlsx"));
        QFile older(target);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older");
        older.close();
        const QString particulars = f.paths.shipFile("Alpha", "Particulars.rnd");
        // The check proves that the file was there, so the failure below comes from its removal.
        QVERIFY(QFile::remove(particulars));
        f.prompts.expect(Kind::Question, PrintTitle, PrintText);
        f.prompts.expectNoticeContaining(PrintTitle,
                                         {QStringLiteral("<p>The last cargoes were not printed.<p><p>"),
                                          QDir::toNativeSeparators(particulars).toHtmlEscaped()});
        f.button("printpushButton")->click();
        VERIFY_PROMPTS(f.prompts);
        QVERIFY(f.opened.isEmpty());
        // A failed print must not touch the target: the particulars have to be read before the
        // earlier workbook is replaced.
        QCOMPARE(readAll(target), QByteArray("older"));
    }

    // The printout opened in a real spreadsheet application: LibreOffice turns
    // it into a PDF page that carries the title, the table and the box label.
    void printoutOpensInLibreOffice()
    {
        Fixture f;
        QVERIFY(QDir().mkpath(f.paths.image()));
        QVERIFY(xlsxtest::writeSamplePng(f.paths.logo()));
        f.open();
        // The voyage has to be added first, because the printout takes stored voyages and not the
        // current column.
        f.addVoyage("2024/07", {stowed("Methanol", {"1P", "2S"}), stowed("Benzene", {"1S"})});
        f.prompts.expect(Kind::Question, PrintTitle, PrintText);
        f.button("printpushButton")->click();
        VERIFY_PROMPTS(f.prompts);
        QCOMPARE(f.opened.size(), 1);

        const auto printed = office::print(f.opened.first(), f.dir.filePath(QStringLiteral("pdf")));
        QVERIFY2(printed, qPrintable(printed.error()));
        QCOMPARE(QFileInfo(printed->pdf).fileName(), QStringLiteral("Alpha - Last Cargoes.pdf"));
        const QString& page = printed->text;
        for (const char* expected : {"Last Cargoes Alpha Spirit Voyage: 2024/07", "Tank", "1st", "2nd", "3rd",
                                     "1P", "Methanol", "Benzene", "Method of cleaning :", "Date :"})
            QVERIFY2(page.contains(QString::fromUtf8(expected)), expected);
        // The logo is drawn.
        QCOMPARE(printed->pictures, 1);
        // When the variable names an existing folder, the PDF and a picture of the window are left
        // there to be looked at. QFile::copy does not overwrite, so an older PDF of that name
        // stays, while the picture is replaced.
        const QString keep = qEnvironmentVariable("BRINEWELL_KEEP_PRINTOUTS");
        if (!keep.isEmpty()) {
            QFile::copy(printed->pdf, keep + QStringLiteral("/Alpha - Last Cargoes.pdf"));
            f.window->show();
            f.window->grab().save(keep + QStringLiteral("/history-window.png"));
        }
    }
};

// Supplies a main() with the QApplication that widgets need and runs the private slots as tests.
// The moc include after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestHistory)
#include "tst_history.moc"
