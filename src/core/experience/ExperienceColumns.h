#pragma once

#include <QString>
#include <QStringList>

// The columns of the experience factor table besides the cargo tanks', and
// the names SQLite gives every table. The ship check refuses cargo tanks
// named like one of them (in any case): the table could not be made.
namespace experience {

inline const QStringList& fixedColumnsBefore()
{
    static const QStringList columns{QStringLiteral("Voyage"), QStringLiteral("FN"),
                                     QStringLiteral("Product_Name")};
    return columns;
}

inline const QStringList& fixedColumnsAfter()
{
    static const QStringList columns{QStringLiteral("BL_Wght_Air"), QStringLiteral("Ship_Wght_Air"),
                                     QStringLiteral("___VLR___")};
    return columns;
}

// The fixed columns, then rowid and its other names, which the store reads
// records by.
inline QStringList reservedColumnNames()
{
    return fixedColumnsBefore() + fixedColumnsAfter() +
           QStringList{QStringLiteral("rowid"), QStringLiteral("oid"), QStringLiteral("_rowid_")};
}

// A column name as SQLite compares it: ASCII letters without regard to case,
// every other character as it is.
inline QString sqliteFolded(const QString& name)
{
    QString out = name;
    for (QChar& c : out) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return out;
}

} // namespace experience
