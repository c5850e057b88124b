// Opens a workbook that uses every feature of the writer in a real spreadsheet
// application: LibreOffice's headless Calc converts it to CSV (the cell values
// as shown) and to PDF (the drawn page, text boxes and pictures included).
// A conversion that fails is a failed test, never a skipped one.

#include "LibreOffice.h"
#include "xlsx/SampleWorkbook.h"
#include "xlsx/Workbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// initTestCase runs first and saves the sample workbook that cellValuesAsShown and printedPages
// convert; datesAndLongTextsAsShown builds one of its own. If initTestCase fails, Qt Test runs
// none of the other slots. The check macros return from the slot on failure, so a result is
// dereferenced only after its own check has passed.
class TestXlsxLibreOffice : public QObject
{
    Q_OBJECT

private:
    // Holds the picture, the workbooks and the converted files; the folder is deleted with the
    // test object.
    QTemporaryDir m_dir;
    QString m_workbook;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString png = m_dir.filePath(QStringLiteral("Logo.png"));
        QVERIFY(xlsxtest::writeSamplePng(png));
        xlsx::Workbook book;
        xlsxtest::buildSample(book, png);
        // The CSV path of the second sheet in cellValuesAsShown repeats this base name, so the two
        // change together.
        m_workbook = m_dir.filePath(QStringLiteral("Ocean Star - Stowage Plan.xlsx"));
        const xlsx::SaveResult result = book.save(m_workbook);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        // A save can succeed and still leave something out, so the sample must also report nothing
        // skipped.
        QCOMPARE(result->skipped, QStringList());
    }

    void cellValuesAsShown()
    {
        const QString out = m_dir.filePath(QStringLiteral("csv"));
        const auto csv = office::toCsv(m_workbook, QStringLiteral("Brinewell"), out);
        QVERIFY2(csv, qPrintable(csv.error()));

        const auto plan = office::readCsv(*csv);
        // Row 13 is the last one read below, so a shorter sheet stops here with a clear message.
        QVERIFY2(plan.size() >= 13, "no CSV for the sheet Brinewell");
        // Takes row and column counted from 1 as in the spreadsheet, so cell(6, 15) is O6. value()
        // gives an empty string outside the data, which makes a missing cell a failed comparison,
        // not an access out of range.
        const auto cell = [&](int row, int col) { return plan.value(row - 1).value(col - 1); };
        QCOMPARE(cell(1, 3), QStringLiteral("Fill Factor: 98.0%"));
        QCOMPARE(cell(2, 7), QStringLiteral("Stowage Plan Ocean Star Voyage: 2023/12"));
        QCOMPARE(cell(5, 7), QStringLiteral("Rotation: Rotterdam – Århus"));
        QCOMPARE(cell(6, 14), QStringLiteral("Date"));
        QCOMPARE(cell(6, 15), QStringLiteral("25/12/2023"));
        // Lists count from 0: value(6) is row 7, and mid(6, 5) takes its columns G to K.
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

        // The conversion asked for Brinewell also leaves the other sheet's CSV in the same folder,
        // named after the workbook and the sheet.
        const auto list =
            office::readCsv(out + QStringLiteral("/Ocean Star - Stowage Plan-Product Details.csv"));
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
        // The format belongs to the whole of column B, so B1 and B2 both meet it: the date must
        // keep the default date format, while the plain number takes the three decimals,
        // 45351.5734 showing as 45351.573.
        sheet.setColumns("B", 12, xlsx::Format().setNumberFormat(QStringLiteral("0.000")));
        sheet.writeDateTime("B1", xlsxtest::sampleDate());
        sheet.writeNumber("B2", 45351.5734);
        sheet.writeText("C1", QString(40000, QLatin1Char('r')));
        const QString workbook = m_dir.filePath(QStringLiteral("Mended.xlsx"));
        const xlsx::SaveResult result = book.save(workbook);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        // The cut of the 40000 characters in C1 is reported as one entry, and the save still
        // succeeds.
        QCOMPARE(result->skipped.size(), 1);

        const auto csv =
            office::toCsv(workbook, QStringLiteral("Mended"), m_dir.filePath(QStringLiteral("mended")));
        QVERIFY2(csv, qPrintable(csv.error()));
        const auto rows = office::readCsv(*csv);
        QVERIFY2(rows.size() >= 2, "no CSV for the sheet Mended");
        QCOMPARE(rows.value(0).value(1), QStringLiteral("25/12/2023"));
        QCOMPARE(rows.value(1).value(1), QStringLiteral("45351.573"));
        QCOMPARE(rows.value(0).value(2), QString(xlsx::MaxCellText, QLatin1Char('r')));
    }

    void printedPages()
    {
        const auto pdf = office::toPdf(m_workbook, m_dir.filePath(QStringLiteral("pdf")));
        QVERIFY2(pdf, qPrintable(pdf.error()));
        QFile file(*pdf);
        QVERIFY2(file.open(QIODevice::ReadOnly), "no PDF was produced");
        QVERIFY(file.read(5) == "%PDF-");

        // The text boxes' text is on the page.
        const auto page = office::pdfText(*pdf);
        QVERIFY2(page, qPrintable(page.error()));
        // The expected text doubles as the failure message, so the log names the text that was not
        // found.
        for (const char* expected : {"Fill Factor: 98.0%", "1P", "1234.5 m3", "2P", "3P", "Xylene",
                                     "Product Details: Ocean Star", "Solluble"})
            QVERIFY2(page->contains(QString::fromUtf8(expected)), expected);

        // Both pictures are drawn at their own size: 40 x 30 pixels at 96 pixels per inch.
        const auto images = office::pdfImages(*pdf);
        QVERIFY2(images, qPrintable(images.error()));
        // Fields count from 0: 3 and 4 are compared with the pixel size, 12 and 13 with the
        // resolution. A picture stretched to twice its size would show 48 pixels per inch instead
        // of 96.
        for (const QList<QByteArray>& f : *images) {
            QCOMPARE(f.value(3), QByteArray("40"));
            QCOMPARE(f.value(4), QByteArray("30"));
            QCOMPARE(f.value(12), QByteArray("96"));
            QCOMPARE(f.value(13), QByteArray("96"));
        }
        // The loop passes on an empty list, so this count is what catches a missing picture.
        QCOMPARE(images->size(), 2);
    }
};

// Runs under QCoreApplication, so the test itself needs no display. The moc include below is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestXlsxLibreOffice)
#include "tst_xlsx_libreoffice.moc"
