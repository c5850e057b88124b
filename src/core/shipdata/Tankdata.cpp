/*
 * Reads the tank table of a ship, either as the names of the cargo tanks alone or as full rows.
 * Both queries leave the test for a cargo tank to SQLite, with the same bound text, and both use
 * `storedOrder`, so the names and the rows flagged `cargo` come in the same sequence. The two
 * functions that take a path turn exceptions into a failed Result; `tankdataRows` lets them
 * through.
 */
#include "core/shipdata/Tankdata.h"

#include "core/shipdata/Sqlite.h"

namespace shipdata {

Result<QStringList> readCargoTankNames(const QString& path)
{
    auto db = detail::openReadOnly(path);
    if (!db)
        return Result<QStringList>::failure(db.error());
    try {
        // The comparison follows the column's declared type: in a text column '0.0' does not
        // match, while in a REAL column the bound text is converted and a stored 0.0 does.
        const QString sql = QStringLiteral("SELECT TANKNAME FROM tankdata WHERE SG = ?") +
                            storedOrder(**db, QStringLiteral("tankdata"));
        SQLite::Statement query(**db, sql.toStdString());
        // Bound as text so that SQLite compares it as the preparer's text.
        query.bind(1, std::string("0.000"));
        QStringList names;
        while (query.executeStep())
            names.append(valueText(detail::columnValue(query.getColumn(0))));
        return Result<QStringList>::success(names);
    } catch (const std::exception& e) {
        return Result<QStringList>::failure(detail::readError(path, QString::fromStdString(e.what())));
    }
}

Result<QList<TankdataRow>> readTankdataRows(const QString& path)
{
    auto db = detail::openReadOnly(path);
    if (!db)
        return Result<QList<TankdataRow>>::failure(db.error());
    try {
        return Result<QList<TankdataRow>>::success(detail::tankdataRows(**db));
    } catch (const std::exception& e) {
        return Result<QList<TankdataRow>>::failure(detail::readError(path, QString::fromStdString(e.what())));
    }
}

QList<TankdataRow> detail::tankdataRows(SQLite::Database& db)
{
    // The seventh column carries the result of the comparison, so no second query is needed to
    // find the cargo tanks.
    const QString sql =
        QStringLiteral("SELECT TANKNAME, SG, HUNDRED, product, LCG, TCG, SG = ?1 FROM tankdata") +
        storedOrder(db, QStringLiteral("tankdata"));
    SQLite::Statement query(db, sql.toStdString());
    // Bound as text so that SQLite compares it as the preparer's text.
    query.bind(1, std::string("0.000"));
    QList<TankdataRow> rows;
    while (query.executeStep()) {
        TankdataRow row;
        row.name = valueText(columnValue(query.getColumn(0)));
        row.sg = columnValue(query.getColumn(1));
        row.hundred = columnValue(query.getColumn(2));
        row.product = columnValue(query.getColumn(3));
        row.lcg = columnValue(query.getColumn(4));
        row.tcg = columnValue(query.getColumn(5));
        // A NULL in SG makes the comparison NULL, which reads as 0: such a row is not cargo.
        row.cargo = query.getColumn(6).getInt() == 1;
        rows.append(row);
    }
    return rows;
}

} // namespace shipdata
