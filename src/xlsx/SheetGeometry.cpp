/*
 * Converts character widths and point heights to pixels, and maps between cells and EMU positions
 * on a sheet. The constructor rounds each custom size to whole pixels once; columnLeft and rowTop
 * then sum the spans before an index, while locate walks the spans the other way to find the cell
 * under a point. Indexes absent from the maps count as default-sized.
 */
#include "xlsx/SheetGeometry.h"

#include <cmath>

namespace xlsx::detail {

namespace {

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

qint64 startOf(int index, int defaultPixels, const std::map<int, int>& custom)
{
    // Counts every span as default, then corrects for each custom one before index: column 3 with
    // column 1 at 100 pixels starts at 3 * 64 + 36 = 228 pixels.
    qint64 pixels = qint64(index) * defaultPixels;
    for (auto it = custom.begin(); it != custom.end() && it->first < index; ++it)
        pixels += it->second - defaultPixels;
    return pixels * EmuPerPixel;
}

// The index whose span holds `position`, and the offset into it.
int find(qint64 position, int defaultPixels, const std::map<int, int>& custom, int count, qint64& offset)
{
    qint64 start = 0;
    int index = 0;
    auto it = custom.begin();
    while (index < count - 1) {
        // Skip a run of default-sized spans at once.
        const int nextCustom = it == custom.end() ? count : it->first;
        if (index < nextCustom) {
            const qint64 span = qint64(defaultPixels) * EmuPerPixel;
            const qint64 runEnd = start + span * (nextCustom - index);
            if (position < runEnd) {
                const qint64 steps = (position - start) / span;
                offset = position - start - steps * span;
                return index + int(steps);
            }
            start = runEnd;
            index = nextCustom;
            continue;
        }
        const qint64 span = qint64(it->second) * EmuPerPixel;
        // A span of zero pixels fails this test, so a hidden column or row is stepped over.
        if (position < start + span) {
            offset = position - start;
            return index;
        }
        start += span;
        ++index;
        ++it;
    }
    offset = position - start;
    return count - 1;
}

} // namespace

int columnPixels(double width)
{
    // Both formulas meet at 12 pixels for width 1; width 8.43 gives int(59.51) + 5 = 64.
    if (width < 1.0)
        return int(width * 12.0 + 0.5);
    return int(width * 7.0 + 0.5) + 5;
}

double storedColumnWidth(double width)
{
    // Rounds down to 1/256 of a character: 8.43 is 64 pixels, 64 / 7 * 256 = 2340.57, stored as
    // 2340 / 256 = 9.140625.
    return std::floor(columnPixels(width) / 7.0 * 256.0) / 256.0;
}

int rowPixels(double points)
{
    return int(points * 4.0 / 3.0 + 0.5);
}

SheetGeometry::SheetGeometry(const std::map<int, double>& columnWidths,
                             const std::map<int, double>& rowHeights)
{
    for (const auto& [col, width] : columnWidths)
        m_columnPixels[col] = columnPixels(width);
    for (const auto& [row, points] : rowHeights)
        m_rowPixels[row] = rowPixels(points);
}

qint64 SheetGeometry::columnLeft(int col) const
{
    return startOf(col, DefaultColumnPixels, m_columnPixels);
}

qint64 SheetGeometry::rowTop(int row) const
{
    return startOf(row, DefaultRowPixels, m_rowPixels);
}

Marker SheetGeometry::locate(qint64 x, qint64 y) const
{
    Marker m;
    m.col = find(x, DefaultColumnPixels, m_columnPixels, MaxColumns, m.colOffset);
    m.row = find(y, DefaultRowPixels, m_rowPixels, MaxRows, m.rowOffset);
    return m;
}

} // namespace xlsx::detail
