// Opens a workbook that uses every feature of the writer in a real spreadsheet
// application: LibreOffice's headless Calc converts it to CSV (the cell values
// as shown) and to PDF (the drawn page, text boxes and pictures included).
// A conversion that fails is a failed test, never a skipped one.

#include "xlsx/SampleWorkbook.h"
#include "xlsx/Workbook.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// Splits one line of comma-separated values with double-quoted fields.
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

class TestXlsxLibreOffice : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_soffice;
    QString m_workbook;

    // Runs a program to its end; returns its standard output, or fails the test.
    bool run(const QString& program, const QStringList& arguments, QByteArray& output, int timeoutMs = 240000)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(program, arguments);
        if (!process.waitForStarted()) {
            qWarning("cannot start %s: %s", qPrintable(program), qPrintable(process.errorString()));
            return false;
        }
        if (!process.waitForFinished(timeoutMs)) {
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

    // Converts the workbook with soffice into `dir`; `filter` as for --convert-to.
    bool convert(const QString& filter, const QString& dir) { return convert(filter, dir, m_workbook); }
    bool convert(const QString& filter, const QString& dir, const QString& workbook)
    {
        const QString profile = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("lo-profile"))).toString();
        QByteArray output;
        return run(m_soffice,
                   {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                    QStringLiteral("--norestore"), QStringLiteral("--convert-to"), filter,
                    QStringLiteral("--outdir"), dir, workbook},
                   output);
    }

    QList<QStringList> readCsv(const QString& file)
    {
        QFile csv(file);
        if (!csv.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        QList<QStringList> rows;
        for (const QString& line : QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n')))
            rows.append(csvFields(line));
        return rows;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        QVERIFY2(!m_soffice.isEmpty(), "soffice not found: install libreoffice-calc-nogui");
        const QString png = m_dir.filePath(QStringLiteral("Logo.png"));
        QVERIFY(xlsxtest::writeSamplePng(png));
        xlsx::Workbook book;
        xlsxtest::buildSample(book, png);
        m_workbook = m_dir.filePath(QStringLiteral("Ocean Star - Stowage Plan.xlsx"));
        const xlsx::SaveResult result = book.save(m_workbook);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QCOMPARE(result->skipped, QStringList());
    }

    void cellValuesAsShown()
    {
        const QString out = m_dir.filePath(QStringLiteral("csv"));
        QVERIFY(QDir().mkpath(out));
        // UTF-8, every sheet into its own file, cell contents as shown.
        QVERIFY2(convert(QStringLiteral(
                             "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"),
                         out),
                 "LibreOffice could not convert the workbook to CSV");

        const auto plan = readCsv(out + QStringLiteral("/Ocean Star - Stowage Plan-Brinewell.csv"));
        QVERIFY2(plan.size() >= 13, "no CSV for the sheet Brinewell");
        const auto cell = [&](int row, int col) { return plan.value(row - 1).value(col - 1); };
        QCOMPARE(cell(1, 3), QStringLiteral("Fill Factor: 98.0%"));
        QCOMPARE(cell(2, 7), QStringLiteral("Stowage Plan Ocean Star Voyage: 2023/12"));
        QCOMPARE(cell(5, 7), QStringLiteral("Rotation: Rotterdam – Århus"));
        QCOMPARE(cell(6, 14), QStringLiteral("Date"));
        QCOMPARE(cell(6, 15), QStringLiteral("25/12/2023"));
        QCOMPARE(plan.value(6).mid(6, 5),
                 (QStringList{"Product Name", "Ton", "Volume", "Load Port", "Disch Port"}));
        QCOMPARE(plan.value(7).mid(6, 5),
                 (QStringList{"Methanol", "1234.5", "1560.25", "Rotterdam", "Århus"}));
        QCOMPARE(cell(9, 7), QStringLiteral("Xylene <mixed> & \"pure\""));
        QCOMPARE(cell(9, 9), QStringLiteral("0.85"));
        QCOMPARE(cell(9, 14), QStringLiteral("Calculated at:"));
        QCOMPARE(cell(9, 15), QStringLiteral("1.025"));
        QCOMPARE(cell(11, 15), QStringLiteral("8.04"));
        QCOMPARE(cell(13, 7), QStringLiteral("Remarks:"));

        const auto list = readCsv(out + QStringLiteral("/Ocean Star - Stowage Plan-Product Details.csv"));
        QVERIFY2(list.size() >= 6, "no CSV for the sheet Product Details");
        QCOMPARE(list.value(1).value(0), QStringLiteral("Product Details: Ocean Star"));
        QCOMPARE(list.value(4).mid(0, 3), (QStringList{"Name", "Density", "Solluble"}));
        QCOMPARE(list.value(5).value(0), QStringLiteral("Acetone"));
        QCOMPARE(list.value(5).value(4), QStringLiteral("25/12/2023"));
    }

    // A date in a column with a number format shows as a date; a text over the
    // cell limit is cut, so the application opens the file without repair.
    void datesAndLongTextsAsShown()
    {
        xlsx::Workbook book;
        book.setDefaultDateFormat(QStringLiteral("dd/mm/yyyy"));
        xlsx::Worksheet& sheet = book.addWorksheet(QStringLiteral("Mended"));
        sheet.setColumns("B", 12, xlsx::Format().setNumberFormat(QStringLiteral("0.000")));
        sheet.writeDateTime("B1", xlsxtest::sampleDate());
        sheet.writeNumber("B2", 45351.5734);
        sheet.writeText("C1", QString(40000, QLatin1Char('r')));
        const QString workbook = m_dir.filePath(QStringLiteral("Mended.xlsx"));
        const xlsx::SaveResult result = book.save(workbook);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QCOMPARE(result->skipped.size(), 1);

        const QString out = m_dir.filePath(QStringLiteral("mended"));
        QVERIFY(QDir().mkpath(out));
        QVERIFY2(convert(QStringLiteral(
                             "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"),
                         out, workbook),
                 "LibreOffice could not convert the workbook to CSV");
        const auto rows = readCsv(out + QStringLiteral("/Mended-Mended.csv"));
        QVERIFY2(rows.size() >= 2, "no CSV for the sheet Mended");
        QCOMPARE(rows.value(0).value(1), QStringLiteral("25/12/2023"));
        QCOMPARE(rows.value(1).value(1), QStringLiteral("45351.573"));
        QCOMPARE(rows.value(0).value(2), QString(xlsx::MaxCellText, QLatin1Char('r')));
    }

    void printedPages()
    {
        const QString out = m_dir.filePath(QStringLiteral("pdf"));
        QVERIFY(QDir().mkpath(out));
        QVERIFY2(convert(QStringLiteral("pdf"), out), "LibreOffice could not convert the workbook to PDF");
        const QString pdf = out + QStringLiteral("/Ocean Star - Stowage Plan.pdf");
        QFile file(pdf);
        QVERIFY2(file.open(QIODevice::ReadOnly), "no PDF was produced");
        QVERIFY(file.read(5) == "%PDF-");

        // The text boxes' text is on the page.
        QByteArray text;
        QVERIFY(
            run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, text));
        const QString page = QString::fromUtf8(text);
        for (const char* expected : {"Fill Factor: 98.0%", "1P", "1234.5 m3", "2P", "3P", "Xylene",
                                     "Product Details: Ocean Star", "Solluble"})
            QVERIFY2(page.contains(QString::fromUtf8(expected)), expected);

        // Both pictures are drawn at their own size: 40 x 30 pixels at 96 pixels per inch.
        QByteArray images;
        QVERIFY(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, images));
        int pictures = 0;
        for (const QByteArray& line : images.split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() < 14 || f.value(2) != "image")
                continue;
            ++pictures;
            QCOMPARE(f.value(3), QByteArray("40"));
            QCOMPARE(f.value(4), QByteArray("30"));
            QCOMPARE(f.value(12), QByteArray("96"));
            QCOMPARE(f.value(13), QByteArray("96"));
        }
        QCOMPARE(pictures, 2);
    }
};

QTEST_GUILESS_MAIN(TestXlsxLibreOffice)
#include "tst_xlsx_libreoffice.moc"
