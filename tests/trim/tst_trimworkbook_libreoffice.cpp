// The trim workbook opened in a real spreadsheet application: LibreOffice's
// headless Calc converts it to CSV (the cells as shown) and to PDF (the
// printed page). A conversion that fails is a failed test.

#include "TrimPrintoutFixture.h"
#include "xlsx/SampleWorkbook.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

QStringList csvFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field);
    return fields;
}

} // namespace

class TestTrimWorkbookLibreOffice : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_soffice;
    QString m_workbook;

    bool run(const QString& program, const QStringList& arguments, QByteArray& output)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForStarted()) {
            qWarning("cannot start %s: %s", qPrintable(program), qPrintable(process.errorString()));
            return false;
        }
        if (!process.waitForFinished(240000)) {
            process.kill();
            process.waitForFinished();
            qWarning("%s did not finish", qPrintable(program));
            return false;
        }
        output = process.readAllStandardOutput();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            qWarning("%s failed (exit code %d): %s", qPrintable(program), process.exitCode(),
                     process.readAllStandardError().constData());
            return false;
        }
        return true;
    }

    bool convert(const QString& filter, const QString& dir)
    {
        const QString profile = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("lo-profile"))).toString();
        QByteArray output;
        return run(m_soffice,
                   {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                    QStringLiteral("--norestore"), QStringLiteral("--convert-to"), filter,
                    QStringLiteral("--outdir"), dir, m_workbook},
                   output);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        QVERIFY2(!m_soffice.isEmpty(), "soffice not found: install libreoffice-calc-nogui");
        const QString logo = m_dir.filePath(QStringLiteral("Logo.png"));
        QVERIFY(xlsxtest::writeSamplePng(logo));
        trim::TrimPrintout printout = trimfixture::printout(40, 7);
        printout.logo = logo;
        m_workbook = m_dir.filePath(QStringLiteral("Nordic Tern - Trim Calculation.xlsx"));
        const xlsx::SaveResult result = trim::writeTrimWorkbook(m_workbook, printout);
        QVERIFY2(result.ok(), qPrintable(result.error()));
    }

    void cellsAsShown()
    {
        const QString out = m_dir.filePath(QStringLiteral("csv"));
        QVERIFY(QDir().mkpath(out));
        QVERIFY2(convert(QStringLiteral(
                             "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"),
                         out),
                 "LibreOffice could not convert the workbook to CSV");
        QFile csv(out + QStringLiteral("/Nordic Tern - Trim Calculation-Trim and Draft.csv"));
        QVERIFY2(csv.open(QIODevice::ReadOnly | QIODevice::Text), "no CSV for the sheet Trim and Draft");
        QList<QStringList> rows;
        for (const QString& line : QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n')))
            rows.append(csvFields(line));
        const auto cell = [&](int row, int col) { return rows.value(row - 1).value(col - 1); };
        QCOMPARE(rows.value(0).mid(0, 5), (QStringList{"Tankname", "Product Name", "Vol", "SG", "Ton"}));
        QCOMPARE(rows.value(40).mid(0, 5), (QStringList{"Tank 40", "Ballast", "139.5", "1.025", "119.0"}));
        QCOMPARE(cell(5, 7), QStringLiteral("M/T Nordic Tern"));
        QCOMPARE(cell(6, 7), QStringLiteral("Voyage :"));
        QCOMPARE(cell(6, 8), QStringLiteral("Voyage 12"));
        QCOMPARE(cell(7, 8), QStringLiteral("14/03/24"));
        QCOMPARE(cell(9, 7), QStringLiteral("Calculated at:"));
        QCOMPARE(cell(9, 8), QStringLiteral("1.025"));
        QCOMPARE(cell(10, 7), QStringLiteral("∆Sea"));
        QCOMPARE(cell(10, 8), QStringLiteral("12345.6"));
        QCOMPARE(cell(18, 8), QStringLiteral("7.12"));
        QCOMPARE(cell(21, 7), QStringLiteral("Extra Winter"));
        QCOMPARE(cell(23, 7), QStringLiteral("Product"));
        QCOMPARE(cell(29, 7), QStringLiteral("Group 6"));
        QCOMPARE(cell(30, 7), QString());
    }

    void printedPage()
    {
        const QString out = m_dir.filePath(QStringLiteral("pdf"));
        QVERIFY(QDir().mkpath(out));
        QVERIFY2(convert(QStringLiteral("pdf"), out), "LibreOffice could not convert the workbook to PDF");
        const QString pdf = out + QStringLiteral("/Nordic Tern - Trim Calculation.pdf");
        QFile file(pdf);
        QVERIFY2(file.open(QIODevice::ReadOnly), "no PDF was produced");
        QVERIFY(file.read(5) == "%PDF-");
        if (qEnvironmentVariableIsSet("TRIM_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("TRIM_KEEP_PDF"));
        QByteArray text;
        QVERIFY(
            run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, text));
        const QString page = QString::fromUtf8(text);
        for (const char* expected : {"Tankname", "Tank 40", "M/T Nordic Tern",
                                     "Calculated at:", "Draft Forward", "Extra Winter", "Group 6"})
            QVERIFY2(page.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!page.contains(QStringLiteral("Group 7")));
        // Portrait A4.
        QByteArray info;
        QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}, info));
        QVERIFY2(info.contains("595.304 x 841.89 pts (A4)"), info.constData());
    }
};

QTEST_GUILESS_MAIN(TestTrimWorkbookLibreOffice)
#include "tst_trimworkbook_libreoffice.moc"
