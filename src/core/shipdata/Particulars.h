#pragma once

#include "common/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace shipdata {

// Splits comma-separated text into records of fields. A field may be enclosed
// in double quotes; inside quotes a doubled quote stands for one and commas
// and line breaks belong to the field. Line breaks are \n, \r\n or \r (a
// \r\n or \r inside a quoted field is kept as \n). An empty line is a record
// without fields; the line break at the end of the text ends the last record.
// A quote that is never closed takes the rest of the text into its field, as a
// spreadsheet reads such a file, so the fields before it stay readable.
struct CommaSeparated
{
    QList<QStringList> records;
    int unclosedQuoteRecord = -1; // the record (from 0) whose quote is never closed; -1: none
};
CommaSeparated parseCommaSeparated(const QString& text);

// The ship's particulars file `Particulars.rnd`: read whole in code page
// 1252. Only the second record (index 1) carries figures the program uses.
class Particulars
{
public:
    enum Field
    {
        ShipName = 0,
        Imo = 3,
        MiscDeduction = 20,
        SummerDeadweight = 21,
        WinterDeadweight = 22,
        Length = 26,
    };

    // The largest file read: the ship's record takes a few hundred bytes, so
    // anything this large is not a particulars file (and reading it whole
    // would cost seconds and hundreds of megabytes).
    static constexpr qint64 MaxFileSize = 64 * 1024;

    // Fails, naming the file and the reason, when it cannot be read or is
    // larger than MaxFileSize.
    static Result<Particulars> read(const QString& path);
    // The same from text already decoded; `path` only names it in errors.
    static Result<Particulars> fromText(const QString& text, const QString& path);

    const QString& path() const { return m_path; }
    const QList<QStringList>& records() const { return m_records; }
    // The record (from 0) holding a quote that is never closed; -1: none.
    int unclosedQuoteRecord() const { return m_unclosedQuoteRecord; }

    // Field `index` of the second record; nothing when it has no such field.
    std::optional<QString> field(int index) const;

    // Field 3; nothing when the second record is missing or has fewer than
    // four fields (the IMO field of the main window then stays as it was).
    std::optional<QString> imo() const { return field(Imo); }

    // The ship's name as printed in workbook titles (field 0).
    Result<QString> shipName() const;
    // Fields that must read as numbers; the error names the file and field.
    Result<double> miscDeduction() const { return number(MiscDeduction); }
    Result<double> summerDeadweight() const { return number(SummerDeadweight); }
    Result<double> winterDeadweight() const { return number(WinterDeadweight); }
    Result<double> length() const { return number(Length); }
    Result<double> number(int index) const;

private:
    Result<QString> requiredField(int index) const;

    QString m_path;
    QList<QStringList> m_records;
    int m_unclosedQuoteRecord = -1;
};

// Field 3 of the second record of the file at `path`; nothing when the file
// is missing or unreadable or the record too short.
std::optional<QString> readImo(const QString& path);

} // namespace shipdata
