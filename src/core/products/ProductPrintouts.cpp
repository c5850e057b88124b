#include "core/products/ProductPrintouts.h"

#include "common/AtomicFile.h"
#include "core/printout/Printout.h"
#include "xlsx/Workbook.h"

#include <algorithm>

namespace products {

namespace {

constexpr int ColumnCount = int(std::tuple_size_v<ProductListRow>);

// The first two columns (name and density) are aligned left, the others centred.
constexpr int LeftAlignedColumns = 2;

// A value as it stands in the text table: control characters (line breaks,
// tabs) would break the frame and become blanks.
QString cellText(const QString& value)
{
    QString out = value;
    for (QChar& c : out) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return out;
}

// Characters as a viewer counts them: a character outside the basic plane is one, not two.
int width(const QString& text)
{
    return int(text.toUcs4().size());
}

QString padded(const QString& text, int columnWidth, bool left)
{
    const int room = columnWidth - width(text);
    const int before = left ? 0 : room / 2;
    return QString(before, QLatin1Char(' ')) + text + QString(room - before, QLatin1Char(' '));
}

} // namespace

const QStringList& workbookHeaders()
{
    static const QStringList headers{QStringLiteral("Name"),     QStringLiteral("Density"),
                                     QStringLiteral("UN"),       QStringLiteral("Marpol"),
                                     QStringLiteral("Freezing"), QStringLiteral("Solluble"),
                                     QStringLiteral("Vapor"),    QStringLiteral("MAC")};
    return headers;
}

const QStringList& textHeaders()
{
    static const QStringList headers{QStringLiteral("NAME"),     QStringLiteral("DENSITY"),
                                     QStringLiteral("UN"),       QStringLiteral("MARPOL"),
                                     QStringLiteral("FREEZING"), QStringLiteral("SOLUBLE"),
                                     QStringLiteral("VAPOUR"),   QStringLiteral("MAC")};
    return headers;
}

QString productDetailsFileName(const QString& ship)
{
    return ship + QStringLiteral(" - Product Details.xlsx");
}

QString productTableFileName(const QString& ship)
{
    return ship + QStringLiteral(" - ProductDetails.rnd");
}

void buildProductDetails(xlsx::Workbook& book, const ProductDetailsPrint& print)
{
    using namespace xlsx;
    Worksheet& sheet = book.addWorksheet(QStringLiteral("Product Details"));
    const int n = int(print.rows.size());

    if (!print.logo.isEmpty())
        sheet.insertPicture("G1", print.logo, 25, 5);
    sheet.mergeRange("A2:F4", QStringLiteral("Product Details: ") + print.shipName,
                     Format().setBold().setBorder().setAlign(HAlign::Centre).setVAlign(VAlign::Centre));

    // A5:H(n + 5); rows and columns count from 0 here. With no product the
    // writer adds the one empty data row a table needs.
    TableOptions table;
    table.bandedRows = false;
    table.bandedColumns = true;
    sheet.addTable(Range(4, 0, 4 + n, ColumnCount - 1), workbookHeaders(), table);
    for (int r = 0; r < n; ++r) {
        const ProductListRow& row = print.rows.at(r);
        for (int c = 0; c < ColumnCount; ++c)
            sheet.writeText(CellRef(5 + r, c), row[static_cast<std::size_t>(c)]);
    }

    sheet.setColumns("A", 24);
    sheet.setColumns("B:H", 8, Format().setAlign(HAlign::Centre).setVAlign(VAlign::Centre));

    PageSetup page;
    page.paperSize = 9; // A4
    page.centreHorizontally = true;
    sheet.setPageSetup(page);
}

Result<QString> printProductDetails(const DataRoot& paths, const QString& ship,
                                    const QList<ProductListRow>& rows)
{
    const auto shipName = reports::printedShipName(paths, ship);
    if (!shipName)
        return Result<QString>::failure(shipName.error());

    ProductDetailsPrint print;
    print.shipName = *shipName;
    print.rows = rows;
    return reports::writePrintout(paths, productDetailsFileName(ship), buildProductDetails, print);
}

QString productTable(const QList<ProductListRow>& rows)
{
    QList<QStringList> lines{textHeaders()};
    for (const ProductListRow& row : rows) {
        QStringList line;
        for (const QString& value : row)
            line << cellText(value);
        lines << line;
    }

    QList<int> widths;
    for (int c = 0; c < ColumnCount; ++c) {
        int w = 0;
        for (const QStringList& line : lines)
            w = std::max(w, width(line.at(c)));
        widths << w;
    }

    const QString crlf = QStringLiteral("\r\n");
    QString rule = QStringLiteral("+");
    for (const int w : widths)
        rule += QString(w + 2, QLatin1Char('-')) + QLatin1Char('+');
    rule += crlf;

    const auto textLine = [&](const QStringList& line) -> QString {
        QString out = QStringLiteral("|");
        for (int c = 0; c < ColumnCount; ++c)
            out += QLatin1Char(' ') + padded(line.at(c), widths.at(c), c < LeftAlignedColumns) +
                   QStringLiteral(" |");
        return out + crlf;
    };

    QString table = rule + textLine(lines.first()) + rule;
    for (qsizetype i = 1; i < lines.size(); ++i)
        table += textLine(lines.at(i));
    if (lines.size() > 1)
        table += rule;
    return table;
}

QByteArray encodeProductTable(const QString& table, const CodePage& codec)
{
    if (codec.canEncode(table))
        return codec.encode(table);
    return QByteArray("\xEF\xBB\xBF") + table.toUtf8();
}

Result<QString> writeProductTable(const DataRoot& paths, const QString& ship,
                                  const QList<ProductListRow>& rows, const CodePage& codec)
{
    using R = Result<QString>;
    const QString path = paths.dataFile(productTableFileName(ship));
    const Status written = atomicfile::write(path, encodeProductTable(productTable(rows), codec),
                                             QStringLiteral("product list"));
    if (!written)
        return R::failure(written.error());
    return R::success(path);
}

} // namespace products
