// The data root and the folders below it.
#include "common/DataRoot.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestDataRoot : public QObject
{
    Q_OBJECT

private slots:
    // On Windows the root is on the drive of the current folder, never on
    // the system drive the program was not started from.
    void rootOfDrive_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("root");
        QTest::newRow("another drive") << "D:/ships"
                                       << "D:/Brinewell";
        QTest::newRow("native separators") << "E:\\Brinewell\\Data"
                                           << "E:/Brinewell";
        QTest::newRow("a drive's root") << "F:/"
                                        << "F:/Brinewell";
        QTest::newRow("a bare drive") << "g:"
                                      << "G:/Brinewell";
        QTest::newRow("a network share") << "//bridge/officer/plans"
                                         << "//bridge/officer/Brinewell";
        QTest::newRow("a share's root") << "\\\\bridge\\officer"
                                        << "//bridge/officer/Brinewell";
    }
    void rootOfDrive()
    {
        QFETCH(QString, current);
        QFETCH(QString, root);
        QCOMPARE(DataRoot::rootOfDrive(current), root);
    }

    void foldersAndShips()
    {
        QTemporaryDir dir;
        const DataRoot paths(dir.path() + QStringLiteral("/Brinewell"));
        QVERIFY(paths.createFolders().ok());
        QVERIFY(QFileInfo(paths.cargoes()).isDir());
        QVERIFY(QFileInfo(paths.image()).isDir());
        QVERIFY(QDir().mkpath(paths.shipFolder(QStringLiteral("tern"))));
        QVERIFY(QDir().mkpath(paths.shipFolder(QStringLiteral("Heron"))));
        QVERIFY(QDir().mkpath(paths.data() + QStringLiteral("/cargoes")));
        QCOMPARE(paths.ships(), (QStringList{"Heron", "tern"}));

        // A file where a folder must go: the error names the folder.
        const DataRoot blocked(dir.path() + QStringLiteral("/Blocked"));
        QFile file(dir.path() + QStringLiteral("/Blocked"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const Status created = blocked.createFolders();
        QVERIFY(!created.ok());
        QVERIFY2(created.error().contains(QDir::toNativeSeparators(blocked.cargoes())),
                 qPrintable(created.error()));
    }
};

QTEST_GUILESS_MAIN(TestDataRoot)
#include "tst_dataroot.moc"
