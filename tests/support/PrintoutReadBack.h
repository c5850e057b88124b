#pragma once

// Printout workbooks saved and read back with tests/xlsx/XlsxReader.h. The
// checks fail the test; the caller returns when QTest::currentTestFailed().

#include "xlsx/Workbook.h"
#include "xlsx/XlsxReader.h"

#include <QString>
#include <QStringList>
#include <QtTest>

namespace readback {

inline constexpr qint64 Emu = 9525; // per pixel

// Saves `book` as `file` and reads it back into `read`: saved whole (no text
// cut, no picture left out), a sound package and a workbook that reads.
inline void saveAndRead(const xlsx::Workbook& book, const QString& file, xlsxtest::Workbook& read)
{
    const xlsx::SaveResult saved = book.save(file);
    QVERIFY2(saved.ok(), qPrintable(saved.error()));
    QVERIFY(saved->skipped.isEmpty());
    xlsxtest::Package package;
    QVERIFY(package.open(file));
    QCOMPARE(xlsxtest::packageProblems(package), QStringList());
    read = xlsxtest::readWorkbook(package);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
}

// The sheet's one drawing is the logo, a picture whose top left corner is
// `colPixels` right and `rowPixels` down of the cell (col, row), counted from 0.
inline void verifyLogo(const xlsxtest::Sheet& sheet, int col, int colPixels, int row, int rowPixels)
{
    QCOMPARE(sheet.anchors.size(), 1);
    const xlsxtest::Anchor& logo = sheet.anchors.first();
    QCOMPARE(logo.kind, QStringLiteral("pic"));
    QCOMPARE(logo.from.col, col);
    QCOMPARE(logo.from.colOffset, colPixels * Emu);
    QCOMPARE(logo.from.row, row);
    QCOMPARE(logo.from.rowOffset, rowPixels * Emu);
}

} // namespace readback
