// The cargo history without a window: the table History, its changes in one
// transaction, the window's rules as plain data and the last cargoes workbook.

#include "HistoryTestSupport.h"
#include "PrintoutReadBack.h"
#include "SampleShips.h"
#include "core/history/HistoryRules.h"
#include "core/history/HistoryStore.h"
#include "core/history/LastCargoes.h"
#include "core/history/LastCargoesWorkbook.h"
#include "xlsx/SampleWorkbook.h"
#include "xlsx/Workbook.h"
#include "xlsx/XlsxReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <SQLiteCpp/SQLiteCpp.h>

using namespace historytest;

namespace {

// Three tanks are enough to tell rows apart. history::rowLabels(Tanks) gives four labels, the
// voyage row first and then these tanks in order, so row 2 is "1S" throughout the tests.
const QStringList Tanks{"1P", "1S", "2P"};

// A voyage held in the column numbered k of row r: "v<k>" in the voyage row,
// "<tank> v<k>" in a tank row.
QString voyageCell(const QStringList& names, int r, int k)
{
    // The text names its own row and column, so a value that lands in the wrong place shows where
    // it came from: row 2, column 50 gives "1S v50", row 0, column 50 gives "v50".
    return r == 0 ? QStringLiteral("v%1").arg(k) : names.at(r) + QStringLiteral(" v%1").arg(k);
}

// A run of n cells without a cargo; "-" is what the history shows for an empty cell. Used to fill
// rows up to the 49 columns a loaded history has.
QStringList dashes(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("-");
    return out;
}

// Sets only the product name and its tanks, the two fields the cases of currentVoyage() differ in;
// the rest of the row keeps its defaults.
ProductRow stowed(const QString& name, const QStringList& tanks)
{
    ProductRow p;
    p.product = name;
    p.tanks = tanks;
    return p;
}

} // namespace

// QTest::addColumn and QFETCH carry VoyageTable through the meta-type system, which needs this
// declaration. It has to stand at global scope, outside the unnamed namespace, and before the
// first use in currentVoyage_data().
Q_DECLARE_METATYPE(VoyageTable)

class TestHistoryStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts up in init() and so makes the file names differ; the temporary directory itself is
    // shared by the whole run.
    int m_case = 0;
    QString m_file;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A history of Tanks in which every column holds its own voyage.
    void writeNumberedHistory()
    {
        // The lambda is asked for a row r and a column number k, where 50 is XXXXX, the oldest,
        // and 2 is II, the newest that replace() stores. The result is four rows of 49 distinct
        // values.
        const QStringList names = history::rowLabels(Tanks);
        const Status s = history::HistoryStore(m_file).replace(
            makeRows(names, [&](int r, int k) { return voyageCell(names, r, k); }));
        QVERIFY2(s.ok(), qPrintable(s.error()));
    }

private slots:
    // QtTest calls this before each test function and again before each data row, so a test begins
    // with a path at which no file exists yet. A test that needs a history writes it first.
    void init() { m_file = path(QStringLiteral("History%1.db").arg(++m_case)); }

    void voyageColumnNames()
    {
        // Written out in full rather than computed, because these are the column names in stored
        // files. Tens are repeated X, so 50 is XXXXX and 40 is XXXX, not L and XL. Index i holds
        // number 50 - i: index 0 is XXXXX, index 49 is I.
        const QStringList expected{
            "XXXXX", "XXXXIX", "XXXXVIII", "XXXXVII", "XXXXVI", "XXXXV", "XXXXIV", "XXXXIII", "XXXXII",
            "XXXXI", "XXXX",   "XXXIX",    "XXXVIII", "XXXVII", "XXXVI", "XXXV",   "XXXIV",   "XXXIII",
            "XXXII", "XXXI",   "XXX",      "XXIX",    "XXVIII", "XXVII", "XXVI",   "XXV",     "XXIV",
            "XXIII", "XXII",   "XXI",      "XX",      "XIX",    "XVIII", "XVII",   "XVI",     "XV",
            "XIV",   "XIII",   "XII",      "XI",      "X",      "IX",    "VIII",   "VII",     "VI",
            "V",     "IV",     "III",      "II",      "I"};
        QCOMPARE(history::voyageColumns(), expected);
    }

    void firstLoadCreatesTheTable()
    {
        // The path must be unused here, or the test would not show that load() itself creates the
        // file and the table.
        QVERIFY(!QFile::exists(m_file));
        const auto loaded = history::HistoryStore(m_file).load();
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        QVERIFY(loaded->isEmpty());

        // ID and NAME come first, then the 50 voyage columns from oldest to newest, 52 in all. The
        // order matters, since the other tests find voyages by their position.
        QStringList expected{"ID INTEGER", "NAME VARCHAR"};
        for (const QString& c : history::voyageColumns())
            expected << c + QStringLiteral(" VARCHAR");
        QCOMPARE(declaredColumns(m_file), expected);
        QVERIFY(storedRows(m_file).isEmpty());

        // ID counts up by itself and is never reused.
        SQLite::Database db(m_file.toStdString(), SQLite::OPEN_READONLY);
        // AUTOINCREMENT is not part of a column's declared type, so the comparison above cannot
        // see it. SQLite keeps the text of the CREATE statement in sqlite_master, and the keyword
        // is looked for there.
        const std::string sql =
            db.execAndGet("SELECT sql FROM sqlite_master WHERE name = 'History'").getString();
        QVERIFY2(QString::fromStdString(sql).contains(QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT")),
                 sql.c_str());
    }

    // The program has always written the table's name in several cases; an
    // existing table is used whatever its case, by the window and the tooltips.
    void existingTableInAnyCase_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("History") << "History";
        QTest::newRow("history") << "history";
        QTest::newRow("HISTORY") << "HISTORY";
    }
    void existingTableInAnyCase()
    {
        QFETCH(QString, table);
        {
            // The inner scope closes this connection before the store opens the same file.
            SQLite::Database db(m_file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            QStringList columns;
            for (const QString& c : history::voyageColumns())
                columns << c + QStringLiteral(" VARCHAR");
            // The voyage columns have no default and no NOT NULL, so those left out of the INSERT
            // below hold NULL. ID lacks AUTOINCREMENT here, unlike in a table the store creates,
            // and load() has to accept that.
            const QString create = QStringLiteral("CREATE TABLE ") + table +
                                   QStringLiteral(" (ID INTEGER PRIMARY KEY, NAME VARCHAR, ") +
                                   columns.join(QStringLiteral(", ")) + QLatin1Char(')');
            db.exec(create.toStdString());
            // Fills the oldest column and the two newest, leaving a gap of NULL between them, so
            // that both the positions and the treatment of unwritten columns can be checked.
            const QString insert =
                QStringLiteral("INSERT INTO ") + table +
                QStringLiteral(" (NAME, XXXXX, III, II) VALUES ('1P', 'Oldest', 'Methanol', 'Benzene')");
            db.exec(insert.toStdString());
        }
        const auto loaded = history::HistoryStore(m_file).load();
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        QCOMPARE(loaded->size(), 1);
        // Loaded rows carry no name and start with XXXXX, so column number k is found at 50 - k:
        // XXXXX (50) at 0, III (3) at 47 and II (2) at 48.
        QCOMPARE(loaded->at(0).value(0), QStringLiteral("Oldest"));
        QCOMPARE(loaded->at(0).value(47), QStringLiteral("Methanol"));
        QCOMPARE(loaded->at(0).value(48), QStringLiteral("Benzene"));
        // Columns never written read as "-".
        QCOMPARE(loaded->at(0).value(1), QStringLiteral("-"));

        SQLite::Database db(m_file.toStdString(), SQLite::OPEN_READONLY);
        // A count of one shows that load() did not add a second table beside the existing one.
        // sqlite_sequence is left out because SQLite makes it by itself as soon as a table uses
        // AUTOINCREMENT.
        QCOMPARE(db.execAndGet("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name <> "
                               "'sqlite_sequence'")
                     .getInt(),
                 1);

        // The tooltips read the file by a path of their own, so the table's case is tried here as
        // well. The tip runs from newest to oldest and passes over the NULL columns: II, III, then
        // XXXXX.
        const auto tips = history::readCargoColumns(m_file);
        QVERIFY(tips.contains(QStringLiteral("1P")));
        QCOMPARE(history::lastCargoesTip(tips.value(QStringLiteral("1P"))),
                 QStringLiteral("Last 3 Cargoes: \nBenzene, Methanol, Oldest"));
    }

    void replaceStoresNameAndVoyagesAndLeavesINull()
    {
        writeNumberedHistory();
        const QList<QStringList> rows = storedRows(m_file);
        // One voyage row and three tank rows.
        QCOMPARE(rows.size(), 4);
        const QStringList names = history::rowLabels(Tanks);
        for (int r = 0; r < rows.size(); ++r) {
            QCOMPARE(rows[r].value(0), names.at(r));
            for (int k = 50; k >= 2; --k)
                QCOMPARE(rows[r].value(51 - k), voyageCell(names, r, k));
            QCOMPARE(rows[r].value(50), Null); // column I
        }
        // Loading gives XXXXX .. II in window order.
        const auto loaded = history::HistoryStore(m_file).load();
        QVERIFY(loaded.ok());
        QCOMPARE(loaded->size(), 4);
        QCOMPARE(loaded->at(2).first(), QStringLiteral("1S v50"));
        QCOMPARE(loaded->at(2).last(), QStringLiteral("1S v2"));
        QCOMPARE(loaded->at(2).size(), 49);
    }

    void deleteNewestMovesEveryVoyageOneColumn()
    {
        writeNumberedHistory();
        // Put something into I to see it replaced.
        {
            // Closed again at the end of the scope, so that this connection is out of the way when
            // deleteNewest() writes.
            SQLite::Database db(m_file.toStdString(), SQLite::OPEN_READWRITE);
            db.exec("UPDATE History SET I = 'taken out earlier'");
        }
        const Status s = history::HistoryStore(m_file).deleteNewest();
        QVERIFY2(s.ok(), qPrintable(s.error()));
        const QStringList names = history::rowLabels(Tanks);
        const QList<QStringList> rows = storedRows(m_file);
        QCOMPARE(rows.size(), 4);
        // For row 2 this expects "1S v2" in I (index 50), "1S v3" in II (index 49) and so on up to
        // "1S v50" in XXXXIX (index 2). Each value must move exactly once; a shift that read
        // already moved values would repeat one of them.
        for (int r = 0; r < rows.size(); ++r) {
            QCOMPARE(rows[r].value(0), names.at(r)); // NAME stays
            // Column k (1 .. 49) now holds what k + 1 held; XXXXX is "-".
            for (int k = 1; k <= 49; ++k)
                QCOMPARE(rows[r].value(51 - k), voyageCell(names, r, k + 1));
            QCOMPARE(rows[r].value(1), QStringLiteral("-"));
        }
    }

    void deleteNewestOnAnEmptyHistory()
    {
        const QStringList names = history::rowLabels(Tanks);
        QVERIFY(history::HistoryStore(m_file).replace(
            makeRows(names, [](int, int) { return QStringLiteral("-"); })));
        QVERIFY(history::HistoryStore(m_file).deleteNewest());
        for (const QStringList& row : storedRows(m_file)) {
            for (int c = 1; c < 50; ++c)
                QCOMPARE(row.value(c), QStringLiteral("-"));
            QCOMPARE(row.value(50), QStringLiteral("-")); // I took II's "-"
        }
        // No rows at all: nothing to do, no failure.
        const QString empty = path(QStringLiteral("empty.db"));
        // No file exists at this path beforehand, so deleteNewest() must also cope with a history
        // that was never loaded or written.
        QVERIFY(history::HistoryStore(empty).deleteNewest());
        QVERIFY(storedRows(empty).isEmpty());
    }

    // A change that fails halfway leaves the stored history as it was: a write
    // refused after four rows (as a full disk would), a file locked by another
    // program, a file that is no database.
    void failedChangesLeaveTheHistoryWhole_data()
    {
        // fault picks how the file is prepared, deleting picks deleteNewest() or replace(), and
        // reason is the piece of SQLite's or the trigger's message that must reach the caller.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("reason");
        QTest::newRow("add: fifth insert refused") << "trigger" << false << "disk full";
        QTest::newRow("add: locked") << "locked" << false << "database is locked";
        QTest::newRow("delete: update refused") << "trigger" << true << "disk full";
        QTest::newRow("delete: locked") << "locked" << true << "database is locked";
        QTest::newRow("add: damaged") << "damaged" << false << "file is not a database";
        QTest::newRow("delete: damaged") << "damaged" << true << "file is not a database";
    }
    void failedChangesLeaveTheHistoryWhole()
    {
        QFETCH(QString, fault);
        QFETCH(bool, deleting);
        QFETCH(QString, reason);
        writeNumberedHistory();
        // Declared outside the branches because the lock lasts only as long as this connection; it
        // has to be held until the change has been tried.
        std::unique_ptr<SQLite::Database> locker;
        if (fault == QLatin1String("trigger")) {
            SQLite::Database db(m_file.toStdString(), SQLite::OPEN_READWRITE);
            // Counts the rows present before each insert: with 0 to 3 rows it passes, with 4 it
            // refuses. RAISE(ABORT) undoes only the failing statement and leaves the transaction
            // open, so the four rows already inserted disappear only if the store rolls back.
            db.exec("CREATE TRIGGER refuse_fifth BEFORE INSERT ON History "
                    "WHEN (SELECT count(*) FROM History) >= 4 BEGIN SELECT RAISE(ABORT, 'disk full'); END");
            // 1S is the third of the four rows, so the refusal can come after the voyage row and
            // 1P have already been changed.
            db.exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON History "
                    "WHEN OLD.NAME = '1S' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        } else if (fault == QLatin1String("locked")) {
            locker = std::make_unique<SQLite::Database>(m_file.toStdString(), SQLite::OPEN_READWRITE);
            // IMMEDIATE takes the write lock at once, without waiting for a first write. Other
            // connections can still read, so storedRows() below works while the change itself is
            // refused.
            locker->exec("BEGIN IMMEDIATE");
        } else {
            // Overwrites the history with bytes that lack the SQLite header. The QFile closes at
            // the end of this branch, which puts the bytes on disk before they are read back.
            QFile damaged(m_file);
            QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write(QByteArray(4096, 'x'));
        }
        const QByteArray before = readAll(m_file);
        // A damaged file has no rows to read, so it is compared byte by byte instead. The rows
        // must be taken before the change is tried.
        const QList<QStringList> rowsBefore =
            fault == QLatin1String("damaged") ? QList<QStringList>() : storedRows(m_file);

        const history::HistoryStore store(m_file);
        // Five tanks and the voyage row make six new rows, more than the four the trigger lets
        // through. With Tanks alone replace() would never reach a fifth insert and the trigger
        // would not fire.
        const QStringList names = history::rowLabels(Tanks + QStringList{"2S", "3P"});
        const Status s = deleting
                             ? store.deleteNewest()
                             : store.replace(makeRows(names, [](int, int) { return QStringLiteral("new"); }));
        QVERIFY(!s.ok());
        // The message must name the file in the platform's own notation, with backslashes on
        // Windows, hence toNativeSeparators() on the expected side too.
        QVERIFY2(s.error().contains(QDir::toNativeSeparators(m_file)), qPrintable(s.error()));
        QVERIFY2(s.error().contains(reason), qPrintable(s.error()));

        // Closing the connection rolls back its open transaction and frees the file, so the rows
        // read next are what is really stored.
        locker.reset();
        if (fault == QLatin1String("damaged"))
            QCOMPARE(readAll(m_file), before);
        else
            QCOMPARE(storedRows(m_file), rowsBefore);
    }

    void loadOfADamagedFileNamesIt()
    {
        QFile damaged(m_file);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
        // Closing flushes the buffered bytes; without it load() could meet an empty file, which
        // SQLite accepts as a new database.
        damaged.close();
        const auto loaded = history::HistoryStore(m_file).load();
        QVERIFY(!loaded.ok());
        // Only the beginning is fixed. SQLite's own reason follows the colon and is left open
        // here.
        QVERIFY2(loaded.error().startsWith(QStringLiteral("The cargo history \"") +
                                           QDir::toNativeSeparators(m_file) +
                                           QStringLiteral("\" cannot be read: ")),
                 qPrintable(loaded.error()));
    }

    void currentVoyage_data()
    {
        QTest::addColumn<VoyageTable>("table");
        QTest::addColumn<QString>("voyage");
        QTest::addColumn<QStringList>("expected"); // Voyage, 1P, 1S, 2P
        // The voyage name alone does not make a voyage: with nothing stowed the first cell is "-"
        // although "2024/01" was given.
        QTest::newRow("no products") << VoyageTable{} << "2024/01" << QStringList{"-", "-", "-", "-"};
        QTest::newRow("products without tanks")
            << VoyageTable{stowed("Methanol", {})} << "2024/01" << QStringList{"-", "-", "-", "-"};
        QTest::newRow("stowed") << VoyageTable{stowed("Methanol", {"1P", "2P"}), stowed("Benzene", {"1S"})}
                                << "2024/01" << QStringList{"2024/01", "Methanol", "Benzene", "Methanol"};
        // An empty name stays empty when a tank is stowed. This keeps a voyage not yet saved apart
        // from no voyage at all, which reads "-".
        QTest::newRow("unsaved voyage")
            << VoyageTable{stowed("Methanol", {"1S"})} << "" << QStringList{"", "-", "Methanol", "-"};
        // Both products claim 1P. The table is followed in order and the later entry replaces the
        // earlier one, giving Benzene.
        QTest::newRow("later product wins")
            << VoyageTable{stowed("Methanol", {"1P"}), stowed("Benzene", {"1P"})} << "V"
            << QStringList{"V", "Benzene", "-", "-"};
        // 9C is not among the labels, so the product finds no row. It does not count as stowed
        // either, which is why the voyage cell is "-" and not "V".
        QTest::newRow("tank of another ship")
            << VoyageTable{stowed("Methanol", {"9C"})} << "V" << QStringList{"-", "-", "-", "-"};
    }
    void currentVoyage()
    {
        QFETCH(VoyageTable, table);
        QFETCH(QString, voyage);
        QFETCH(QStringList, expected);
        QCOMPARE(history::currentVoyage(history::rowLabels(Tanks), table, voyage), expected);
    }

    void rowsToAddShiftsEveryColumnOneOlder()
    {
        const QStringList labels = history::rowLabels(Tanks);
        // Four rows of 50 cells, one more than the 49 voyages a stored row takes. Each cell names
        // its row and column, so "r2c7" is row 2, column 7.
        QList<QStringList> cells;
        for (int r = 0; r < labels.size(); ++r) {
            QStringList row;
            for (int c = 0; c < 50; ++c)
                row << QStringLiteral("r%1c%2").arg(r).arg(c);
            cells << row;
        }
        cells[3].removeLast(); // a missing cell counts as "-"
        const QList<history::HistoryRow> rows = history::rowsToAdd(labels, cells);
        QCOMPARE(rows.size(), 4);
        // Column 0, the oldest, drops out and the cell for number k comes from column 51 - k.
        // Leaving the names to their own field keeps the voyages at 49.
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(rows[r].name, labels.at(r));
            QCOMPARE(rows[r].voyages.size(), 49);
            // XXXXX (k = 50) takes column 1, II (k = 2) column 49.
            QCOMPARE(rows[r].voyages.first(), QStringLiteral("r%1c1").arg(r));
        }
        // Row 0 still has its cell in column 49, while row 3 lost it above and gets the dash in
        // the same place.
        QCOMPARE(rows[0].voyages.last(), QStringLiteral("r0c49"));
        QCOMPARE(rows[3].voyages.last(), QStringLiteral("-"));
    }

    void lastCargoLines_data()
    {
        QTest::addColumn<QString>("oldest");    // column 0
        QTest::addColumn<QStringList>("cells"); // columns 46, 47, 48 (the newest)
        QTest::addColumn<QList<int>>("unchecked");
        QTest::addColumn<QStringList>("line");
        // A tank without cargoes keeps its line, holding the label alone, so it still appears on
        // the printout.
        QTest::newRow("nothing but dashes")
            << "-" << QStringList{"-", "-", "-"} << QList<int>{} << QStringList{"2P"};
        QTest::newRow("two cargoes") << "-" << QStringList{"-", "Methanol", "Benzene"} << QList<int>{}
                                     << QStringList{"2P", "Benzene", "Methanol"};
        // Four cargoes are present but only three are taken, from the newest column backwards;
        // "Oldest" in column 0 is the fourth and is left out.
        QTest::newRow("newest three of more")
            << "Oldest" << QStringList{"Old", "Methanol", "Benzene"} << QList<int>{}
            << QStringList{"2P", "Benzene", "Methanol", "Old"};
        // An unchecked column is skipped and does not use up one of the three places: without
        // column 48 the search goes on to 47, 46 and then, past the dashes, to column 0.
        QTest::newRow("newest unchecked") << "Oldest" << QStringList{"Old", "Methanol", "Benzene"}
                                          << QList<int>{48} << QStringList{"2P", "Methanol", "Old", "Oldest"};
        QTest::newRow("middle unchecked") << "Oldest" << QStringList{"Old", "Methanol", "Benzene"}
                                          << QList<int>{47} << QStringList{"2P", "Benzene", "Old", "Oldest"};
        // The columns unchecked are exactly the four that hold a cargo; the checked ones contain
        // only dashes, so the result is the bare label.
        QTest::newRow("all unchecked") << "Oldest" << QStringList{"Old", "Methanol", "Benzene"}
                                       << QList<int>{0, 46, 47, 48} << QStringList{"2P"};
    }
    void lastCargoLines()
    {
        QFETCH(QString, oldest);
        QFETCH(QStringList, cells);
        QFETCH(QList<int>, unchecked);
        QFETCH(QStringList, line);
        // 1 + 45 + 3 cells make the 49 columns: the oldest at 0, dashes at 1 to 45 and the given
        // cells at 46, 47 and 48.
        QStringList row = QStringList{oldest} + dashes(45) + cells;
        QCOMPARE(row.size(), 49);
        // One flag per column, with the same index as the cells of a row. The flags apply to both
        // tanks.
        QList<bool> checked;
        for (int c = 0; c < 49; ++c)
            checked << !unchecked.contains(c);
        const auto lines = history::lastCargoLines({"1P", "2P"}, {dashes(49), row}, checked);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringList{"1P"});
        QCOMPARE(lines[1], line);
    }

    void workbookRanges_data()
    {
        QTest::addColumn<int>("tanks");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("box");
        // The table's header is in row 9, so n tanks end in row 9 + n. The label follows two rows
        // lower and the box starts right under it, ten rows high. For 20 tanks: table to row 29,
        // label in 31, box from 32 to 41.
        QTest::newRow("20 tanks") << 20 << "B9:E29"
                                  << "A31"
                                  << "A32:F41";
        QTest::newRow("3 tanks") << 3 << "B9:E12"
                                 << "A14"
                                 << "A15:F24";
        QTest::newRow("1 tank") << 1 << "B9:E10"
                                << "A12"
                                << "A13:F22";
    }
    void workbookRanges()
    {
        QFETCH(int, tanks);
        QFETCH(QString, table);
        QFETCH(QString, method);
        QFETCH(QString, box);
        history::LastCargoesPrint print;
        print.shipName = QStringLiteral("Ocean Star");
        print.printed = QDateTime(QDate(2024, 7, 14), QTime(9, 30));
        for (int t = 0; t < tanks; ++t)
            print.lines << QStringList{QStringLiteral("T%1").arg(t + 1),
                                       QStringLiteral("Cargo %1").arg(t + 1)};
        xlsx::Workbook book;
        history::buildLastCargoes(book, print);
        // The tank count in the name keeps the files of the three data rows apart in the shared
        // directory.
        const QString file = path(QStringLiteral("ranges%1.xlsx").arg(tanks));
        QVERIFY(book.save(file).ok());
        const auto read = xlsxtest::readWorkbook(file);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        const xlsxtest::Sheet* s = read.sheet(QStringLiteral("Cargo Hisory"));
        // The pointer is null when no sheet has that name, so this must come before it is
        // followed. It points into read, which therefore has to stay alive to the end.
        QVERIFY(s);
        QCOMPARE(s->tables.size(), 1);
        QCOMPARE(s->tables[0].ref, table);
        QCOMPARE(s->merges, (QStringList{"A6:F7", box}));
        QCOMPARE(s->cell(method).value, QStringLiteral("Method of cleaning :"));
        // The last tank is the one a wrong row count would lose. With 3 tanks it is T3 in B12,
        // with its cargo beside it in C12.
        QCOMPARE(s->cell(QStringLiteral("B%1").arg(9 + tanks)).value, QStringLiteral("T%1").arg(tanks));
        QCOMPARE(s->cell(QStringLiteral("C%1").arg(9 + tanks)).value, QStringLiteral("Cargo %1").arg(tanks));
    }

    void workbookLayout()
    {
        const QString logo = path(QStringLiteral("Logo.png"));
        QVERIFY(xlsxtest::writeSamplePng(logo));
        history::LastCargoesPrint print;
        print.shipName = QStringLiteral("Ocean Star");
        print.voyageName = QStringLiteral("2024/07");
        print.printed = QDateTime(QDate(2024, 7, 14), QTime(9, 30));
        // The lines differ in length on purpose: three cargoes, none and two. The short ones must
        // leave blank cells and not pull the next line up.
        print.lines = {{"1P", "Benzene", "Methanol", "Xylene"}, {"1S"}, {"2P", "Methanol", "Benzene"}};
        print.logo = logo;
        xlsx::Workbook book;
        history::buildLastCargoes(book, print);
        const QString file = path(QStringLiteral("layout.xlsx"));
        xlsxtest::Workbook read;
        readback::saveAndRead(book, file, read);
        // A failed check inside a helper returns from the helper only. Without this the test would
        // go on with a workbook that may not have been read.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(read.sheets.size(), 1);
        const xlsxtest::Sheet& s = read.sheets[0];
        QCOMPARE(s.name, QStringLiteral("Cargo Hisory"));

        // Logo at E1, 110 pixels right and 15 down.
        readback::verifyLogo(s, 4, 110, 0, 15);
        if (QTest::currentTestFailed())
            return;

        // A cell holds just the index of its style; the workbook's style list turns that into
        // font, border and alignment.
        const auto format = [&](const QString& a1) { return read.format(s.cell(a1).style); };
        QCOMPARE(s.cell("B3").value, QStringLiteral("Date :"));
        QVERIFY(format("B3").bold);
        QCOMPARE(format("B3").horizontal, QStringLiteral("right"));
        // The date must be a real number, not text, so that a spreadsheet can calculate with it
        // and format it.
        QCOMPARE(s.cell("C3").type, QStringLiteral("n"));
        // Days are counted in whole numbers and the time is the fraction: 09:30 is 9.5 / 24, about
        // 0.396. The time is stored although the format shows only the date.
        QCOMPARE(s.cell("C3").value.toDouble(), 45487.0 + 9.5 / 24); // 14/07/2024 09:30
        QCOMPARE(format("C3").numberFormat, QStringLiteral("dd/mm/yyyy"));

        QCOMPARE(s.cell("A6").value, QStringLiteral("Last Cargoes Ocean Star Voyage: 2024/07"));
        QVERIFY(format("A6").bold);
        QVERIFY(format("A6").border);
        QCOMPARE(format("A6").horizontal, QStringLiteral("center"));
        QCOMPARE(format("A6").vertical, QStringLiteral("center"));
        // F7 is the far corner of the merged title A6:F7. Its border is checked too, because each
        // cell of a merge has its own style and the frame needs them all.
        QVERIFY(format("F7").border);

        QCOMPARE(s.tables.size(), 1);
        const xlsxtest::Table& t = s.tables[0];
        QCOMPARE(t.ref, QStringLiteral("B9:E12"));
        QCOMPARE(t.columns, (QStringList{"Tank", "1st", "2nd", "3rd"}));
        QCOMPARE(t.style, QStringLiteral("TableStyleMedium9"));
        QVERIFY(t.rowStripes);
        QVERIFY(!t.columnStripes);
        QVERIFY(!t.autoFilter);
        // What the table must show, with blanks where a line had fewer than three cargoes. The
        // table keeps its four columns regardless.
        const QStringList rows[] = {
            {"1P", "Benzene", "Methanol", "Xylene"}, {"1S", "", "", ""}, {"2P", "Methanol", "Benzene", ""}};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                // Data begins at B10, under the header in row 9. For r = 1 and c = 2 this gives
                // D11, the second cargo of 1S, which is blank.
                const QString a1 = QLatin1Char(char('B' + c)) + QString::number(10 + r);
                QCOMPARE(s.cell(a1).value, rows[r].at(c));
            }
        }

        QCOMPARE(s.cell("A14").value, QStringLiteral("Method of cleaning :"));
        QVERIFY(format("A14").bold);
        QCOMPARE(format("A14").horizontal, QStringLiteral("left"));
        QVERIFY(s.merges.contains(QStringLiteral("A15:F24")));
        QVERIFY(format("A15").bold);
        QVERIFY(format("A15").border);
        QCOMPARE(format("A15").vertical, QStringLiteral("top"));
        QVERIFY(format("F24").border);

        // A and B 9 wide, C to E 20, all centred; stored widths include the
        // cell padding, as a spreadsheet writes them.
        for (int col = 1; col <= 5; ++col) {
            // Columns are counted from 1 here, so 1 to 5 are A to E. A null pointer means that the
            // sheet sets nothing for the column, as is expected of F after the loop.
            const xlsxtest::Column* c = s.column(col);
            QVERIFY2(c, qPrintable(QString::number(col)));
            // The padding adds 0.7109375 to the set width: 9 becomes 9.7109375 and 20 becomes
            // 20.7109375.
            QCOMPARE(c->width, col <= 2 ? 9.7109375 : 20.7109375);
            QCOMPARE(read.format(c->style).horizontal, QStringLiteral("center"));
            QCOMPARE(read.format(c->style).vertical, QStringLiteral("center"));
        }
        QVERIFY(!s.column(6));

        QCOMPARE(s.page.paperSize, QStringLiteral("9"));
        QCOMPARE(s.page.orientation, QStringLiteral("landscape"));
        QCOMPARE(s.page.left, 0.5);
        QCOMPARE(s.page.right, 0.2);
        QCOMPARE(s.page.top, 0.2);
        QCOMPARE(s.page.bottom, 0.2);
    }

    void printingReadsTheShipNameAndKeepsAnOlderWorkbook()
    {
        const DataRoot paths(path(QStringLiteral("root%1").arg(m_case)));
        QVERIFY(QDir().mkpath(paths.shipFolder(QStringLiteral("Alpha"))));
        const QString target = paths.dataFile(QStringLiteral("Alpha - Last Cargoes.xlsx"));
        // Passed in rather than read from the clock, so the printout does not depend on the day of
        // the test.
        const QDateTime now(QDate(2024, 7, 14), QTime(9, 30));

        // No Particulars.rnd: nothing written, the older workbook stays.
        QFile older(target);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("an older workbook");
        older.close();
        // The ship's name is read from Particulars.rnd, so the printout cannot be made without it.
        // The failure has to come before the target is opened for writing, or the older workbook
        // would already be emptied.
        const auto missing = history::printLastCargoes(paths, QStringLiteral("Alpha"), QStringLiteral("V1"),
                                                       {{"1P", "Benzene"}}, now);
        QVERIFY(!missing.ok());
        QVERIFY2(missing.error().contains(QStringLiteral("Particulars.rnd")), qPrintable(missing.error()));
        QCOMPARE(readAll(target), QByteArray("an older workbook"));

        // The first field of the second line is the ship's name. It differs from the folder name
        // "Alpha", so the title below shows which of the two was printed.
        const Status written = sampleships::writeParticulars(
            paths.shipFile(QStringLiteral("Alpha"), QStringLiteral("Particulars.rnd")),
            {{"Name", "Flag"}, {"Alpha Spirit", "NL", "x", "9876543"}});
        QVERIFY2(written.ok(), qPrintable(written.error()));
        const auto printed = history::printLastCargoes(paths, QStringLiteral("Alpha"), QStringLiteral("V1"),
                                                       {{"1P", "Benzene"}}, now);
        QVERIFY2(printed.ok(), qPrintable(printed.error()));
        // On success the result carries the path of the workbook, which here has replaced the
        // older one.
        QCOMPARE(*printed, target);
        const auto read = xlsxtest::readWorkbook(target);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        // value(0) gives an empty sheet when there is none, so a missing sheet fails the
        // comparison and does not stop the program.
        QCOMPARE(read.sheets.value(0).cell("A6").value,
                 QStringLiteral("Last Cargoes Alpha Spirit Voyage: V1"));
        QCOMPARE(read.sheets.value(0).cell("C10").value, QStringLiteral("Benzene"));
        // No logo in the data root: none on the sheet, everything else there.
        QVERIFY(read.sheets.value(0).anchors.isEmpty());

        // A workbook that cannot be written: the error says so and names it.
        QVERIFY(QFile::remove(target));
        // The file had to be removed first, as mkpath() cannot make a folder where a file stands.
        // A folder blocks writing for any user, which taking away write permission would not do
        // for root.
        QVERIFY(QDir().mkpath(target)); // a folder in its place
        const auto refused = history::printLastCargoes(paths, QStringLiteral("Alpha"), QStringLiteral("V1"),
                                                       {{"1P", "Benzene"}}, now);
        QVERIFY(!refused.ok());
        QVERIFY2(refused.error().contains(QStringLiteral("Alpha - Last Cargoes.xlsx")),
                 qPrintable(refused.error()));
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display. The moc include after
// it is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
