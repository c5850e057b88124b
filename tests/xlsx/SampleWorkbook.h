/*
 * Builds a workbook of two sheets with tables, merged cells, text boxes, pictures, dates and page
 * setups, so that different tests can check one known content. The caller owns the workbook and
 * saves it, for buildSample only fills it. The picture is inserted by its path, so writeSamplePng
 * should have written that file first. The functions are inline because several test programs
 * include this header.
 */
#pragma once

// A workbook that uses every feature of the writer, laid out like a small
// stowage plan, shared by the read-back and the LibreOffice tests.

#include "xlsx/Workbook.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace xlsxtest {

// A 40 x 30 pixel PNG picture with a red frame.
inline bool writeSamplePng(const QString& path, int width = 40, int height = 30)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 90, 160));
    for (int x = 0; x < width; ++x) {
        image.setPixel(x, 0, qRgb(255, 0, 0));
        image.setPixel(x, height - 1, qRgb(255, 0, 0));
    }
    // The format is named, so the file is a PNG whatever its extension. False means it could not
    // be written.
    return image.save(path, "PNG");
}

// A fixed moment and not the current time, so that a reader's result can be compared with it.
inline QDateTime sampleDate()
{
    return QDateTime(QDate(2023, 12, 25), QTime(14, 30));
}

inline void buildSample(xlsx::Workbook& book, const QString& pngPath)
{
    using namespace xlsx;
    // Neither writeDateTime call below passes a format, so the dates depend on this default.
    book.setDefaultDateFormat(QStringLiteral("dd/mm/yyyy"));
    const Format boxed = Format().setBold().setBorder().setAlign(HAlign::Centre).setVAlign(VAlign::Centre);
    const Format centred = Format().setAlign(HAlign::Centre).setVAlign(VAlign::Centre);
    const Format label = Format().setBold().setAlign(HAlign::Right);

    Worksheet& plan = book.addWorksheet(QStringLiteral("Brinewell"));
    plan.mergeRange("C1:D1", QStringLiteral("Fill Factor: 98.0%"), boxed);
    plan.mergeRange("G2:K3", QStringLiteral("Stowage Plan Ocean Star Voyage: 2023/12"), boxed);
    plan.mergeRange("G5:O5", QStringLiteral("Rotation: Rotterdam – Århus"),
                    Format().setBold().setBorder().setAlign(HAlign::Left).setVAlign(VAlign::Centre));
    plan.writeText("N6", QStringLiteral("Date"), label);
    plan.writeDateTime("O6", sampleDate());

    // The range counts the header: row 7 takes the five names and rows 8 and 9 the data written
    // afterwards. J9 and K9 are left empty, so the table also has blank cells.
    plan.addTable("G7:K9", {QStringLiteral("Product Name"), QStringLiteral("Ton"), QStringLiteral("Volume"),
                            QStringLiteral("Load Port"), QStringLiteral("Disch Port")});
    plan.writeText("G8", QStringLiteral("Methanol"));
    plan.writeNumber("H8", 1234.5);
    plan.writeNumber("I8", 1560.25);
    plan.writeText("J8", QStringLiteral("Rotterdam"));
    plan.writeText("K8", QStringLiteral("Århus"));
    // The characters <, >, & and the quotes have a meaning in XML, so this text survives only if
    // the writer escapes it.
    plan.writeText("G9", QStringLiteral("Xylene <mixed> & \"pure\""));
    plan.writeNumber("H9", 800);
    plan.writeNumber("I9", 0.85);

    TableOptions striped;
    striped.bandedRows = false;
    striped.bandedColumns = true;
    plan.addTable("N9:O11", {QStringLiteral("Calculated at:"), QStringLiteral("1.025")}, striped);
    plan.writeText("N10", QStringLiteral("Draft Forward"));
    // Written as text although it looks like a number, so it must not come back as a numeric cell.
    plan.writeText("O10", QStringLiteral("7.52"));
    plan.writeText("N11", QStringLiteral("Draft Aft"));
    plan.writeText("O11", QStringLiteral("8.04"));

    plan.writeText("G13", QStringLiteral("Remarks:"));
    // An empty text still makes a merged, bordered box, which covers ranges without content.
    plan.mergeRange("G14:O17", QString(), Format().setBold().setBorder().setVAlign(VAlign::Centre));

    TextBoxOptions box;
    box.xScale = box.yScale = 0.67;
    box.fontSize = 9;
    box.align = HAlign::Centre;
    box.vAlign = VAlign::Centre;
    box.fillColour = QStringLiteral("#ffffff");
    plan.insertTextBox("C3", QStringLiteral("1P\n1234.5 m3"), box);
    // The same options serve all three boxes and only the fill changes in between, so a setting
    // altered here carries on to the boxes after it.
    box.fillColour = QStringLiteral("#ffcc00");
    plan.insertTextBox("C7", QStringLiteral("2P\nMethanol\n98.0 %"), box);
    box.fillColour = QStringLiteral("#66ccff");
    plan.insertTextBox("C11", QStringLiteral("3P\nXylene"), box);
    plan.insertPicture("O1", pngPath, 14, 5);

    plan.setColumns("A", 5);
    plan.setColumns("G", 18);
    plan.setColumns("H:K", 7, centred);
    plan.setColumns("N:O", 14);
    xlsx::PageSetup landscape; // not xlsxtest::PageSetup, the reader's
    landscape.paperSize = 9;
    landscape.orientation = Orientation::Landscape;
    landscape.setMargins(0.2);
    plan.setPageSetup(landscape);

    Worksheet& list = book.addWorksheet(QStringLiteral("Product Details"));
    list.mergeRange("A2:F4", QStringLiteral("Product Details: Ocean Star"), boxed);
    TableOptions details;
    details.bandedRows = false;
    details.bandedColumns = true;
    list.addTable("A5:C6", {QStringLiteral("Name"), QStringLiteral("Density"), QStringLiteral("Solluble")},
                  details);
    list.writeText("A6", QStringLiteral("Acetone"));
    list.writeText("B6", QStringLiteral("0.791"));
    list.writeDateTime("E6", sampleDate());
    list.setColumns("A", 24);
    list.setColumns("B:H", 8, centred);
    // E lies within B:H, so this call overlaps the one before it and asks for 12 where that set 8.
    // Keep the narrower range last.
    list.setColumns("E", 12, centred);
    list.insertPicture("G1", pngPath, 25, 5);
    xlsx::PageSetup portrait;
    portrait.paperSize = 9;
    portrait.centreHorizontally = true;
    list.setPageSetup(portrait);
}

} // namespace xlsxtest
