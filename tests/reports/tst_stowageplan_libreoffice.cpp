// One stowage plan per layout opened in a real spreadsheet application:
// LibreOffice's headless Calc turns each into a PDF, whose text must carry
// the title, the figures and every drawn tank. A conversion that fails is a
// failed test, never a skipped one.
#include "PlanFixtures.h"
#include "SampleShips.h"
#include "common/DataRoot.h"
#include "planning/VoyageState.h"
#include "reports/StowagePlan.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace planfixtures;

class TestStowagePlanLibreOffice : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Runs a program to its end; gives its standard output, or nothing on failure.
    std::optional<QByteArray> run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForStarted() || !process.waitForFinished(240000)) {
            process.kill();
            process.waitForFinished();
            qWarning("%s did not run to its end", qPrintable(program));
            return std::nullopt;
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
            return std::nullopt;
        }
        return process.readAllStandardOutput();
    }

private slots:
    void everyLayoutPrints()
    {
        QVERIFY(m_dir.isValid());
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        QVERIFY2(!soffice.isEmpty(), "soffice not found: install libreoffice-calc-nogui");

        // One data root per layout (the plan is named after the ship).
        QStringList workbooks;
        QList<QStringList> tanksOf;
        for (const LayoutFixture& fx : layoutFixtures()) {
            const QString ship = QString::fromLatin1(fx.layout).replace(QLatin1Char(','), QLatin1Char(' '));
            const DataRoot paths(m_dir.filePath(ship));
            QVERIFY(paths.createFolders());
            QVERIFY(QDir().mkpath(paths.shipFolder(ship)));
            QStringList record;
            for (int i = 0; i < 28; ++i)
                record << QStringLiteral("x");
            record[0] = QStringLiteral("Ocean Star");
            record[21] = QStringLiteral("12500");
            record[22] = QStringLiteral("12210.5");
            QVERIFY(sampleships::writeParticulars(paths.shipFile(ship, QStringLiteral("Particulars.rnd")),
                                                  {QStringList(), record}));
            GridModel grid;
            grid.build(cells(QString::fromLatin1(fx.grid)));
            VoyageState voyage;
            voyage.table = products(15);
            const QString first = grid.tanks().first().name;
            voyage.table[0].tanks = QStringList{first};
            grid.textReset(first);
            grid.productLines(first, QStringLiteral("P01"), QStringLiteral("Load 1"),
                              QStringLiteral("Disch 1"));
            grid.setColour(first, ColourA);
            voyage.savename = QStringLiteral("V-07");
            voyage.Tv = 6.875;
            const Result<QString> written = reports::printStowagePlan(
                paths, ship, grid, voyage, 97.0, QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
            QVERIFY2(written, qPrintable(written.error()));
            workbooks << *written;
            QStringList drawn = anchors(QString::fromLatin1(fx.boxes)).keys();
            tanksOf << drawn;
        }

        const QString out = m_dir.filePath(QStringLiteral("pdf"));
        QVERIFY(QDir().mkpath(out));
        const QString profile = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("lo-profile"))).toString();
        QVERIFY2(run(soffice, QStringList{QStringLiteral("-env:UserInstallation=") + profile,
                                          QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                          QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                          QStringLiteral("--outdir"), out} +
                                  workbooks),
                 "LibreOffice could not convert the plans");

        for (int k = 0; k < workbooks.size(); ++k) {
            const QString name = QString::fromLatin1(layoutFixtures().at(k).layout);
            const QString pdf = out + QLatin1Char('/') + QFileInfo(workbooks.at(k)).completeBaseName() +
                                QStringLiteral(".pdf");
            QFile file(pdf);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name + QStringLiteral(": no PDF")));
            QVERIFY(file.read(5) == "%PDF-");
            const auto text =
                run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            QVERIFY(text);
            // Where the printer's font is wider than the sheet's, a plan takes more
            // than one page and a text may be cut at a page's edge: the read-back
            // test checks the texts whole, this one that they come out at all.
            const QString page = QString::fromUtf8(*text);
            for (const QString& expected :
                 QStringList{"Fill Factor:", "Stowage Plan Ocean Star Voyage: V-07",
                             "Rotation:", "Product Name", "P14", "Clause 9", "Summer Deadw.:", "12210.5",
                             "6.88", "Remarks:", "05/03/2024", "P01", "Load 1 / Disch 1"})
                QVERIFY2(page.contains(expected), qPrintable(name + QStringLiteral(": ") + expected));
            for (const QString& tank : tanksOf.at(k))
                QVERIFY2(page.contains(tank + QStringLiteral(" = ")) ||
                             page.contains(tank + QStringLiteral("= ")),
                         qPrintable(name + QStringLiteral(": tank ") + tank));
        }
    }
};

QTEST_GUILESS_MAIN(TestStowagePlanLibreOffice)
#include "tst_stowageplan_libreoffice.moc"
