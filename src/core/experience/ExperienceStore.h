#pragma once

#include "common/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The experience factor records of a ship: the table EXPERIENCE in the
// ship's Experience.db. Columns "Voyage", "FN", "Product_Name", one per cargo
// tank named by the tank, "BL_Wght_Air", "Ship_Wght_Air" and "___VLR___",
// each VARCHAR DEFAULT 0, so every value is kept as text. Records have no
// key of their own: SQLite's rowid tells them apart, a higher one being a
// later record. Nothing is ever deleted.
namespace experience {

inline constexpr int MaxTanks = 24; // the most tanks one record can mark

// The column names for a tank list, in table order.
QStringList columnNames(const QStringList& tanks);

// A stored record: its rowid and every column as text (NULL as the empty
// text, an integer as its digits, a real number in the number text form).
struct StoredRecord
{
    qint64 rowid = 0;
    QStringList values;
};

// A product to record. Figures are the texts to store.
struct NewRecord
{
    QString voyage;
    QString fn;
    QString product;
    QStringList tanks; // each gets "1"; the other tank columns keep 0
    QString bl;
    QString ship;
    QString vlr;
};

// The three figures of a record written back by "Update".
struct Correction
{
    qint64 rowid = 0;
    QString bl;
    QString ship;
    QString vlr;
};

// What the printout lists of a record, and what the VEF is computed from.
struct PrintRecord
{
    QString voyage;
    QString fn;
    QString product;
    QString bl;
    QString ship;
    QString vlr;
};

// Each operation opens the file, does its work in one transaction and closes
// it again. Errors name the file and the reason.
class ExperienceStore
{
public:
    explicit ExperienceStore(QString file);

    const QString& file() const { return m_file; }

    // Creates the file and the table with these columns when the table is
    // missing; an existing table is left as it is.
    [[nodiscard]] Status create(const QStringList& columns) const;

    // Every record, newest (highest rowid) first.
    Result<QList<StoredRecord>> load() const;

    // Adds one record. When the table is missing it is created first with the
    // columns of `tanksIfNew`. Fails, naming the tank, when the table has no
    // column for one of the record's tanks.
    [[nodiscard]] Status insert(const NewRecord& record, const QStringList& tanksIfNew) const;

    // Writes the three figures of each record, bound as text.
    [[nodiscard]] Status correct(const QList<Correction>& corrections) const;

    // Voyage, FN, Product_Name and the three figures of every record,
    // newest first.
    Result<QList<PrintRecord>> printRecords() const;

private:
    QString m_file;
};

} // namespace experience
