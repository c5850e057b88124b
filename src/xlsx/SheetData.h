#pragma once

// What a worksheet has collected, as the package writer reads it.

#include "xlsx/Workbook.h"

#include <map>
#include <optional>
#include <variant>

namespace xlsx::detail {

struct Cell
{
    enum class Kind
    {
        Blank,
        Text,
        Number,
        DateTime,
        NumError
    };
    Kind kind = Kind::Blank;
    QString text;
    double number = 0.0; // Number, and DateTime as a serial day number
    Format format;       // default: none of its own
};

struct Column
{
    double width = 0.0;
    Format format;
};

struct Table
{
    Range range;
    QStringList headers; // one per column, unique
    TableOptions options;
};

struct Picture
{
    CellRef cell;
    QString file; // read on save; for a picture in memory, its name
    int xOffset = 0;
    int yOffset = 0;
    std::optional<QByteArray> png; // the picture in memory: no file is read
};

struct TextBox
{
    CellRef cell;
    QString text;
    TextBoxOptions options;
};

// Pictures and text boxes keep their order of insertion.
using Drawing = std::variant<Picture, TextBox>;

struct SheetData
{
    QString name;
    std::map<int, std::map<int, Cell>> rows; // row -> column -> cell
    std::map<int, Column> columns;
    std::map<int, double> rowHeights; // points
    std::vector<Range> merges;
    std::vector<Table> tables;
    std::vector<Drawing> drawings;
    std::optional<PageSetup> pageSetup;
};

} // namespace xlsx::detail
