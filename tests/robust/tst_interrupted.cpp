// The program's own databases as a crash in the middle of a change leaves
// them: the change has already put pages into the database file and the
// journal beside it holds the old ones. Every reader must find the last
// complete version (SQLite rolls the change back when it may write), never
// an error and never the torn file.
#include "core/experience/ExperienceStore.h"
#include "core/history/HistoryStore.h"
#include "core/history/LastCargoes.h"
#include "core/products/CargoDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <SQLiteCpp/SQLiteCpp.h>

namespace {

// Copies `source` (and its journal) to `target` while a large change is under
// way whose pages no longer fit the cache, so that SQLite has already written
// some of them into the database file. The source itself is rolled back.
void copyInterrupted(const QString& source, const QString& target)
{
    SQLite::Database db(source.toStdString(), SQLite::OPEN_READWRITE);
    db.exec("PRAGMA cache_size = 1");
    SQLite::Transaction transaction(db);
    QStringList tables;
    {
        SQLite::Statement list(
            db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        while (list.executeStep())
            tables << QString::fromUtf8(list.getColumn(0).getText());
    }
    for (const QString& table : std::as_const(tables))
        db.exec(QString("DELETE FROM \"" + table + "\"").toStdString());
    db.exec("CREATE TABLE Filler (x)");
    SQLite::Statement fill(db, "INSERT INTO Filler VALUES (?)");
    for (int i = 0; i < 300; ++i) {
        fill.bind(1, std::string(2000, 'x'));
        fill.exec();
        fill.reset();
    }
    QVERIFY(QFile::exists(source + "-journal"));
    QVERIFY(QFile::copy(source, target));
    QVERIFY(QFile::copy(source + "-journal", target + "-journal"));
}

QString joined(const QList<QStringList>& rows)
{
    QStringList out;
    for (const QStringList& row : rows)
        out << row.join('|');
    return out.join('\n');
}

} // namespace

class TestInterrupted : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<DataRoot> m_paths;
    std::unique_ptr<CargoDatabase> m_products;

    QString historyDb() const { return m_dir.filePath("History.db"); }
    QString experienceDb() const { return m_dir.filePath("Experience.db"); }

    // What the reader of `what` finds in `file` (the product database: in the data root).
    QString read(const QString& what, const QString& file) const
    {
        if (what == "tooltips") {
            QStringList out;
            const QMap<QString, QStringList> columns = history::readCargoColumns(file);
            for (auto it = columns.cbegin(); it != columns.cend(); ++it)
                out << it.key() + ':' + it->join(',');
            return out.join('\n');
        }
        if (what == "history window") {
            const auto rows = history::HistoryStore(file).load();
            return rows ? joined(*rows) : "error: " + rows.error();
        }
        if (what == "experience window" || what == "experience printout") {
            QStringList out;
            const experience::ExperienceStore store(file);
            if (what == "experience window") {
                const auto records = store.load();
                if (!records)
                    return "error: " + records.error();
                for (const experience::StoredRecord& r : *records)
                    out << QString::number(r.rowid) + ':' + r.values.join('|');
            } else {
                const auto records = store.printRecords();
                if (!records)
                    return "error: " + records.error();
                for (const experience::PrintRecord& r : *records)
                    out << QStringList{r.voyage, r.fn, r.product, r.bl, r.ship, r.vlr}.join('|');
            }
            return out.join('\n');
        }
        // The product database: every reading the product details window does.
        try {
            QStringList out;
            out << m_products->listAll().join(',') << m_products->listByPrefix("B").join(',');
            for (const CargoRecord& r : m_products->loadByName("Benzene"))
                out << QString::number(r.id) + ':' + QStringList(r.values.begin(), r.values.end()).join('|');
            out << QString::number(m_products->locate("Benzene").value_or(-1));
            for (const ProductListRow& row : m_products->printRows())
                out << QStringList(row.begin(), row.end()).join('|');
            return out.join('\n');
        } catch (const std::exception& e) {
            return QStringLiteral("error: ") + QString::fromUtf8(e.what());
        }
    }

    QString fileOf(const QString& what) const
    {
        if (what == "tooltips" || what == "history window")
            return historyDb();
        if (what.startsWith("experience"))
            return experienceDb();
        return m_products->file();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_paths = std::make_unique<DataRoot>(m_dir.filePath("Brinewell"));
        QVERIFY(m_paths->createFolders().ok());

        QStringList empty;
        for (int i = 0; i < history::StoredVoyageCount; ++i)
            empty << "-";
        QList<history::HistoryRow> rows{{"Voyage", empty}, {"1P", empty}, {"1S", empty}};
        rows[0].voyages.last() = "Voyage 7";
        rows[1].voyages.last() = "Methanol";
        rows[2].voyages.last() = "Benzene";
        QVERIFY(history::HistoryStore(historyDb()).replace(rows).ok());

        const experience::ExperienceStore experience(experienceDb());
        QVERIFY(experience.create(experience::columnNames({"1P", "1S"})).ok());
        QVERIFY(
            experience.insert({"Voyage 7", "F12", "Methanol", {"1P"}, "950", "951.5", "1.00158"}, {}).ok());

        m_products = std::make_unique<CargoDatabase>(*m_paths);
        m_products->createTable();
        for (const QString& name : {QStringLiteral("Benzene"), QStringLiteral("Methanol")}) {
            CargoValues values;
            values.fill("0");
            values[0] = name;
            values[3] = "0.8765";
            m_products->insert(values);
        }
    }

    void readersFindTheLastCompleteVersion_data()
    {
        QTest::addColumn<QString>("what");
        for (const char* what :
             {"tooltips", "history window", "experience window", "experience printout", "product database"})
            QTest::newRow(what) << QString(what);
    }

    void readersFindTheLastCompleteVersion()
    {
        QFETCH(QString, what);
        const QString file = fileOf(what);
        const QString before = read(what, file);
        QVERIFY2(!before.isEmpty() && !before.startsWith("error"), qPrintable(before));

        // The interrupted copy takes the file's place.
        const QString saved = file + ".saved";
        QVERIFY(QFile::rename(file, saved));
        copyInterrupted(saved, file);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(read(what, file), before);
        QCOMPARE(read(what, file), before); // and again, after the roll-back
    }

    // The file as it was before the row.
    void cleanup()
    {
        for (const QString& file : {historyDb(), experienceDb(), m_products->file()}) {
            if (QFile::exists(file + ".saved")) {
                QFile::remove(file);
                QFile::remove(file + "-journal");
                QVERIFY(QFile::rename(file + ".saved", file));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestInterrupted)
#include "tst_interrupted.moc"
