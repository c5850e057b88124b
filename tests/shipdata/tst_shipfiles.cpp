#include "CaseFolders.h"
#include "SampleShips.h"
#include "core/shipdata/Combinations.h"
#include "core/shipdata/ShipLayout.h"
#include "core/shipdata/Tankdata.h"

#include <QtTest>
#include <SQLiteCpp/SQLiteCpp.h>

using namespace shipdata;
using sampleships::Cell;
using sampleships::DataGrid;

using Cells = QList<CapacityCell>;
using Doubles = QList<double>;
Q_DECLARE_METATYPE(Cells)
Q_DECLARE_METATYPE(sampleships::DataGrid)
Q_DECLARE_METATYPE(std::optional<Doubles>)
Q_DECLARE_METATYPE(ShipLayout::Problem)

namespace {

// The tankdata row of a cargo tank.
sampleships::TankdataRow cargoRow(const QString& name, double capacity)
{
    return {name, QStringLiteral("0.000"), capacity, QString(), 50.0, 0.0};
}

DataGrid gridOf(const QList<QList<Cell>>& rows)
{
    DataGrid grid = DataGrid::blank(0, rows.isEmpty() ? 0 : static_cast<int>(rows.first().size()));
    grid.rows = rows;
    return grid;
}

} // namespace

class TestShipFiles : public QObject
{
    Q_OBJECT

private:
    CaseFolders m_cases;

private slots:
    void cargoTankNamesAreTheRowsWithSgTextZero()
    {
        const QString db = m_cases.next() + "/Tankdata.db";
        const QList<sampleships::TankdataRow> rows{
            cargoRow("2P", 900.5),
            {"FPT", "1.025", 300.0, "Ballast", 90.0, 0.0},
            cargoRow("1S", 800.0),
            {"Odd", "0.0", 10.0, QString(), 1.0, 0.0}, // another text: not a cargo tank
            {"Odd2", 0.0, 10.0, QString(), 1.0, 0.0},  // stored as the text '0.0'
            cargoRow("3C", 950.0),
        };
        QVERIFY(sampleships::writeTankdata(db, rows));
        const auto names = readCargoTankNames(db);
        QVERIFY2(names.ok(), qPrintable(names.error()));
        QCOMPARE(*names, QStringList({"2P", "1S", "3C"}));
    }

    void sgComparisonFollowsColumnAffinity()
    {
        // With a numeric SG column SQLite compares '0.000' as the number 0.
        const QString db = m_cases.next() + "/Tankdata.db";
        {
            SQLite::Database d(db.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            d.exec("CREATE TABLE TANKDATA (TANKNAME TEXT, SG REAL, HUNDRED REAL, product TEXT, LCG REAL, TCG "
                   "REAL);"
                   "INSERT INTO TANKDATA VALUES ('1P', 0, 500, '', 1, -1), ('W', 1.025, 50, 'Ballast', 1, 0),"
                   "('1S', '0.000', 501, '', 1, 1)");
        }
        QCOMPARE(*readCargoTankNames(db), QStringList({"1P", "1S"}));
    }

    void tankdataRowsKeepStoredKinds()
    {
        const QString db = m_cases.next() + "/Tankdata.db";
        QVERIFY(sampleships::writeTankdata(db, {cargoRow("1P", 1500.0),
                                                {"Fixed Stores", "1.000", 185.0, "Misc", 48.0, 0.0},
                                                {"Empty Ship", "1.000", qint64(5986), "Misc", 63.8, Cell()},
                                                {"Spare", "1.000", QString(), "Misc", 1.0, 0.0},
                                                {Cell(), "1.000", Cell(), "Misc", "n/a", 0.0}}));
        const auto rows = readTankdataRows(db);
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        QCOMPARE(rows->size(), 5);
        QCOMPARE(rows->at(0).name, QString("1P"));
        QCOMPARE(valueText(rows->at(0).sg), QString("0.000"));
        QCOMPARE(valueText(rows->at(0).hundred), QString("1500.0"));
        QCOMPARE(valueText(rows->at(0).product), QString());
        QCOMPARE(valueText(rows->at(1).lcg), QString("48.0"));
        // HUNDRED is a REAL column: the integer is stored as 5986.0.
        QCOMPARE(valueText(rows->at(2).hundred), QString("5986.0"));
        QVERIFY(isEmptyValue(rows->at(2).tcg));
        QVERIFY(rows->at(2).hasHundred());
        QVERIFY(!rows->at(3).hasHundred());
        QVERIFY(!rows->at(4).hasHundred());
        QCOMPARE(rows->at(4).name, QString());
        QCOMPARE(valueText(rows->at(4).lcg), QString("n/a"));
        QCOMPARE(valueNumber(rows->at(4).lcg), std::nullopt);
    }

    void valueTexts()
    {
        QCOMPARE(valueText(SqlValue()), QString());
        QCOMPARE(valueText(SqlValue(qint64(5986))), QString("5986"));
        QCOMPARE(valueText(SqlValue(5986.0)), QString("5986.0"));
        QCOMPARE(valueText(SqlValue(0.85)), QString("0.85"));
        QCOMPARE(valueText(SqlValue(QString("0.000"))), QString("0.000"));
    }

    void dataCells_data()
    {
        QTest::addColumn<DataGrid>("grid");
        QTest::addColumn<Cells>("cells");

        QTest::newRow("text and number are the same capacity")
            << gridOf({{"1000", Cell(), Cell(), Cell(), 1000.0},
                       {qint64(750), Cell(), Cell(), Cell(), " 1234.5 "}})
            << Cells{{0, 0, 1000.0}, {0, 4, 1000.0}, {1, 0, 750.0}, {1, 4, 1234.5}};
        QTest::newRow("gaps") << gridOf({{"-", "", Cell(), "abc", "12,5"},
                                         {Cell(), Cell(), 400.0, Cell(), Cell()},
                                         {"", "", "", "", ""}})
                              << Cells{{1, 2, 400.0}};
        QTest::newRow("eight columns") << gridOf({{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, Cell(), "7"}})
                                       << Cells{{0, 0, 1.0}, {0, 1, 2.0}, {0, 2, 3.0}, {0, 3, 4.0},
                                                {0, 4, 5.0}, {0, 5, 6.0}, {0, 7, 7.0}};
        QTest::newRow("no rows") << gridOf({}) << Cells{};
    }
    void dataCells()
    {
        QFETCH(DataGrid, grid);
        QFETCH(Cells, cells);
        if (grid.columns.isEmpty())
            grid = DataGrid::blank(0, 3);
        const QString db = m_cases.next() + "/Combinations.db";
        QVERIFY(sampleships::writeDataTable(db, grid));
        const auto layout = readDataLayout(db);
        QVERIFY2(layout.ok(), qPrintable(layout.error()));
        QCOMPARE(layout->cells, cells);
        QCOMPARE(layout->rowCount, static_cast<int>(grid.rows.size()));
        QCOMPARE(layout->columnCount, static_cast<int>(grid.columns.size()));
    }

    void textAndNumberCapacityGiveOneFlagColumn()
    {
        QCOMPARE(flagColumnName(*cellCapacity(QString("1000"))), QString("CT1000.0"));
        QCOMPARE(flagColumnName(*cellCapacity(1000.0)), QString("CT1000.0"));
        QCOMPARE(flagColumnName(*cellCapacity(qint64(1000))), QString("CT1000.0"));
        QCOMPARE(flagColumnName(1234.5), QString("CT1234.5"));
    }

    void quotedIdentifiers()
    {
        QCOMPARE(quoteIdentifier("CT1000.0"), QString("\"CT1000.0\""));
        QCOMPARE(quoteIdentifier("a\"b"), QString("\"a\"\"b\""));
        // Such a name really selects its column.
        SQLite::Database db(":memory:", SQLite::OPEN_READWRITE);
        const std::string name = quoteIdentifier("CT1.0\"; DROP TABLE t; --").toStdString();
        db.exec("CREATE TABLE t (" + name + " INTEGER); INSERT INTO t VALUES (7)");
        QCOMPARE(db.execAndGet("SELECT " + name + " FROM t").getInt(), 7);
    }

    void tankNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Doubles>>("numbers");
        QTest::newRow("written by the builder")
            << "[1000.0, 1500.0]" << std::optional<Doubles>({1000.0, 1500.0});
        QTest::newRow("integers, no blanks") << "[1000,1500]" << std::optional<Doubles>({1000.0, 1500.0});
        QTest::newRow("blanks") << " [ 1234.5 ,  7 ] " << std::optional<Doubles>({1234.5, 7.0});
        QTest::newRow("empty list") << "[]" << std::optional<Doubles>(Doubles{});
        QTest::newRow("no brackets") << "1000.0" << std::optional<Doubles>();
        QTest::newRow("empty entry") << "[1000,,1500]" << std::optional<Doubles>();
        QTest::newRow("text entry") << "[1000, 'x']" << std::optional<Doubles>();
        QTest::newRow("only a bracket") << "[" << std::optional<Doubles>();
    }
    void tankNumbers()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<Doubles>, numbers);
        const auto parsed = parseTankNumbers(text);
        QCOMPARE(parsed ? std::optional<Doubles>(*parsed) : std::nullopt, numbers);
        if (numbers)
            QCOMPARE(parseTankNumbers(tankNumbersText(*numbers)).value(), *numbers);
    }

    void layoutPairsCellsWithTanksByPosition()
    {
        DataLayout data;
        data.cells = {{0, 0, 1000.0}, {0, 4, 1001.5}, {2, 2, 400.0}};
        const ShipLayout layout = buildShipLayout("Tern", {"1P", "1S", "2C"}, data);
        QVERIFY(layout.ok());
        QCOMPARE(layout.cells,
                 (QList<TankCell>{{"1P", 1000.0, 0, 0}, {"1S", 1001.5, 0, 4}, {"2C", 400.0, 2, 2}}));
        QCOMPARE(layout.tanks1, QStringList({"1P", "1S", "2C"}));
        QCOMPARE(layout.stuff, Doubles({1000.0, 1001.5, 400.0}));
        QCOMPARE(layout.grouped, (QMap<QString, double>{{"1P", 1000.0}, {"1S", 1001.5}, {"2C", 400.0}}));
    }

    void layoutValidation_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<ShipLayout::Problem>("problem");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("tanks1");

        QTest::newRow("as many cells as tanks")
            << QStringList{"1P", "1S"} << Cells{{0, 0, 1.0}, {0, 4, 2.0}} << ShipLayout::Problem::None
            << QString() << QStringList{"1P", "1S"};
        QTest::newRow("fewer cells than tanks")
            << QStringList{"1P", "1S", "2P"} << Cells{{0, 0, 1.0}, {0, 4, 2.0}} << ShipLayout::Problem::None
            << QString() << QStringList{"1P", "1S"};
        QTest::newRow("no tanks, no cells")
            << QStringList{} << Cells{} << ShipLayout::Problem::None << QString() << QStringList{};
        QTest::newRow("more cells than tanks")
            << QStringList{"1P", "1S"} << Cells{{0, 0, 1.0}, {0, 4, 2.0}, {1, 0, 3.0}}
            << ShipLayout::Problem::InvalidData
            << QString("The tank grid of Nordic Tern cannot be built: the layout table DATA of "
                       "Combinations.db holds "
                       "3 tank capacities, but Tankdata.db lists only 2 cargo tanks.")
            << QStringList{};
        QTest::newRow("a tank name twice")
            << QStringList{"1P", "1S", "1P"} << Cells{{0, 0, 1.0}, {0, 4, 2.0}, {1, 0, 3.0}}
            << ShipLayout::Problem::InvalidData
            << QString(
                   "The tank grid of Nordic Tern cannot be built: Tankdata.db lists the cargo tank 1P twice, "
                   "but every tank needs a name of its own.")
            << QStringList{};
        QTest::newRow("capacity in the sixth column")
            << QStringList{"1P", "1S", "1X"} << Cells{{0, 0, 1.0}, {0, 4, 2.0}, {2, 5, 1234.5}}
            << ShipLayout::Problem::InvalidData
            << QString("The tank grid of Nordic Tern cannot be built: the layout table DATA of "
                       "Combinations.db holds "
                       "the tank capacity 1234.5 in column 6 of row 3, but tanks may stand in the first five "
                       "columns "
                       "only.")
            << QStringList{};
    }
    void layoutValidation()
    {
        QFETCH(QStringList, names);
        QFETCH(Cells, cells);
        QFETCH(ShipLayout::Problem, problem);
        QFETCH(QString, message);
        QFETCH(QStringList, tanks1);
        DataLayout data;
        data.cells = cells;
        const ShipLayout layout = buildShipLayout("Nordic Tern", names, data);
        QCOMPARE(layout.problem, problem);
        QCOMPARE(layout.error, message);
        QCOMPARE(layout.tanks1, tanks1);
        QCOMPARE(layout.cells.size(), tanks1.size());
    }

    void loadsLayoutOfAShipFolder()
    {
        // Tank names follow tankdata order capacity cell by capacity cell,
        // across gaps and mixed cell kinds.
        const QString ship = m_cases.next();
        QVERIFY(
            sampleships::writeTankdata(ship + "/Tankdata.db", {cargoRow("1P", 1000.0),
                                                               {"FPT", "1.025", 300.0, "Ballast", 90.0, 0.0},
                                                               cargoRow("1S", 1001.0),
                                                               cargoRow("2C", 700.0)}));
        QVERIFY(sampleships::writeDataTable(ship + "/Combinations.db",
                                            gridOf({{"1000", "-", Cell(), "", 1001.0},
                                                    {"", "", "", "", ""},
                                                    {Cell(), Cell(), qint64(700), Cell(), Cell()}})));
        const ShipLayout layout = loadShipLayout("Case", ship);
        QVERIFY2(layout.ok(), qPrintable(layout.error));
        QCOMPARE(layout.cells,
                 (QList<TankCell>{{"1P", 1000.0, 0, 0}, {"1S", 1001.0, 0, 4}, {"2C", 700.0, 2, 2}}));
    }

    // Tables declared WITHOUT ROWID are read in their stored order, the order
    // of their primary key.
    void tablesWithoutRowid()
    {
        const QString ship = m_cases.next();
        {
            SQLite::Database db(QString(ship + "/Tankdata.db").toStdString(),
                                SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec("CREATE TABLE tankdata (TANKNAME TEXT PRIMARY KEY, SG, HUNDRED, product, LCG, TCG) "
                    "WITHOUT ROWID");
            db.exec("INSERT INTO tankdata VALUES ('2P', '0.000', 1500.0, '', 30, -4), ('1P', '0.000', "
                    "1000.0, '', 40, -4),"
                    " ('1S', '0.000', 1001.0, '', 40, 4)");
        }
        {
            SQLite::Database db(QString(ship + "/Combinations.db").toStdString(),
                                SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec("CREATE TABLE DATA (K TEXT PRIMARY KEY, A, B) WITHOUT ROWID");
            db.exec("INSERT INTO DATA VALUES ('r2', 1500.0, NULL), ('r1', 1000.0, 1001.0)");
        }
        const ShipLayout layout = loadShipLayout("Case", ship);
        QVERIFY2(layout.ok(), qPrintable(layout.error));
        QCOMPARE(layout.cells,
                 (QList<TankCell>{{"1P", 1000.0, 0, 1}, {"1S", 1001.0, 0, 2}, {"2P", 1500.0, 1, 1}}));
    }

    // A tank name that begins with U+FEFF keeps it, so it matches the grid
    // and the voyage files.
    void tankNameWithByteOrderMark()
    {
        const QString ship = m_cases.next();
        const QString name = QChar(0xFEFF) + QStringLiteral("1P");
        QVERIFY(sampleships::writeTankdata(ship + "/Tankdata.db",
                                           {cargoRow(name, 1000.0), cargoRow("1S", 1001.0)}));
        const auto names = readCargoTankNames(ship + "/Tankdata.db");
        QVERIFY2(names.ok(), qPrintable(names.error()));
        QCOMPARE(*names, (QStringList{name, "1S"}));
    }

    void missingShipData_data()
    {
        QTest::addColumn<bool>("tankdataFile");
        QTest::addColumn<QString>("tankdataTable");
        QTest::addColumn<bool>("combinationsFile");
        QTest::addColumn<QString>("dataTable");
        QTest::addColumn<QString>("message");
        QTest::newRow("no Tankdata.db") << false << "tankdata" << true << "DATA"
                                        << "Tankdata.db: the file does not exist";
        QTest::newRow("no Combinations.db") << true << "tankdata" << false << "DATA"
                                            << "Combinations.db: the file does not exist";
        QTest::newRow("no table tankdata") << true << "tanks" << true << "DATA"
                                           << "no such table: tankdata";
        QTest::newRow("no table DATA") << true << "TANKDATA" << true << "LAYOUT"
                                       << "no such table: DATA";
    }
    void missingShipData()
    {
        QFETCH(bool, tankdataFile);
        QFETCH(QString, tankdataTable);
        QFETCH(bool, combinationsFile);
        QFETCH(QString, dataTable);
        QFETCH(QString, message);
        const QString ship = m_cases.next();
        if (tankdataFile)
            QVERIFY(
                sampleships::writeTankdata(ship + "/Tankdata.db", {cargoRow("1P", 1000.0)}, tankdataTable));
        if (combinationsFile)
            QVERIFY(sampleships::writeDataTable(ship + "/Combinations.db", gridOf({{1000.0}}), dataTable));

        const ShipLayout layout = loadShipLayout("Case", ship);
        QCOMPARE(layout.problem, ShipLayout::Problem::MissingData);
        QVERIFY2(layout.error.contains(message), qPrintable(layout.error));
        QVERIFY(layout.cells.isEmpty());
        QVERIFY(layout.tanks1.isEmpty());
        // Reading never leaves an empty database behind.
        QCOMPARE(QFile::exists(ship + "/Tankdata.db"), tankdataFile);
        QCOMPARE(QFile::exists(ship + "/Combinations.db"), combinationsFile);
    }

    // The reader used when a ship is opened names what is in the way.
    void notAFileInItsPlace()
    {
        const QString ship = m_cases.next();
        QVERIFY(QDir().mkpath(ship + "/Tankdata.db"));
        QVERIFY(QFile::link(ship + "/Combinations.db", ship + "/Combinations.db"));
        const auto names = readCargoTankNames(ship + "/Tankdata.db");
        QVERIFY(!names.ok());
        QVERIFY2(names.error().endsWith("Tankdata.db: it is a folder, not a file"),
                 qPrintable(names.error()));
        const auto layout = readDataLayout(ship + "/Combinations.db");
        QVERIFY(!layout.ok());
        QVERIFY2(layout.error().endsWith("Combinations.db: the path is a loop of symbolic links"),
                 qPrintable(layout.error()));
    }

    void notADatabase()
    {
        const QString ship = m_cases.next();
        QFile file(ship + "/Tankdata.db");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Name,SG\r\n1P,0.000\r\n");
        file.close();
        const auto names = readCargoTankNames(file.fileName());
        QVERIFY(!names.ok());
        QVERIFY2(names.error().startsWith("Cannot read " + QDir::toNativeSeparators(file.fileName())),
                 qPrintable(names.error()));
        QCOMPARE(loadShipLayout("Case", ship).problem, ShipLayout::Problem::MissingData);
    }
};

QTEST_GUILESS_MAIN(TestShipFiles)
#include "tst_shipfiles.moc"
