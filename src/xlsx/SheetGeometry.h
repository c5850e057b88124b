#pragma once

// Where things lie on a worksheet, in pixels and EMUs, from the real column
// widths and row heights. Sizes follow the spreadsheet's rules for its default
// font (Calibri 11: a digit is 7 pixels wide, a default row 20 pixels high).

#include <QtGlobal>

#include <map>

namespace xlsx::detail {

constexpr qint64 EmuPerPixel = 9525;
constexpr int DefaultColumnPixels = 64; // 8.43 characters
constexpr int DefaultRowPixels = 20;    // 15 points
constexpr double DefaultRowPoints = 15.0;

// Pixel width of a column `width` characters wide.
int columnPixels(double width);
// The width stored in the file for a column `width` characters wide.
double storedColumnWidth(double width);
// Pixel height of a row `points` high.
int rowPixels(double points);

// A drawing's corner: a cell and the offset into it, in EMUs.
struct Marker
{
    int col = 0;
    qint64 colOffset = 0;
    int row = 0;
    qint64 rowOffset = 0;
};

class SheetGeometry
{
public:
    // Column widths in characters and row heights in points, for the columns
    // and rows that differ from the defaults.
    SheetGeometry(const std::map<int, double>& columnWidths, const std::map<int, double>& rowHeights);

    qint64 columnLeft(int col) const; // EMUs from the sheet's left edge
    qint64 rowTop(int row) const;     // EMUs from the sheet's top edge
    // The cell holding the point (x, y) in EMUs, with the offsets into it.
    Marker locate(qint64 x, qint64 y) const;

private:
    std::map<int, int> m_columnPixels;
    std::map<int, int> m_rowPixels;
};

} // namespace xlsx::detail
