#include "SampleShips.h"

#include "common/AtomicFile.h"
#include "common/NumberText.h"
#include "shipdata/Combinations.h"
#include "shipdata/Cp1252.h"
#include "shipdata/SqlValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>

namespace sampleships {

namespace {

using shipdata::quoteIdentifier;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

Status writeError(const QString& path, const QString& reason)
{
    return Status::failure(QStringLiteral("Cannot write %1: %2").arg(native(path), reason));
}

void bindCell(SQLite::Statement& statement, int index, const Cell& value)
{
    if (!value.isValid()) {
        statement.bind(index);
        return;
    }
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        statement.bind(index, static_cast<int64_t>(value.toLongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        statement.bind(index, value.toDouble());
        return;
    default:
        statement.bind(index, value.toString().toStdString());
        return;
    }
}

std::string placeholders(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += i == 0 ? "?" : ", ?";
    return text;
}

// `columns` are "name TYPE" declarations with quoted names. `fill(statement)`
// inserts the rows through the prepared insert statement.
template <class Fill>
Status replaceTable(const QString& dbPath, const QString& table, const QStringList& columns, Fill&& fill)
{
    try {
        SQLite::Database db(dbPath.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        SQLite::Transaction transaction(db);
        const std::string name = quoteIdentifier(table).toStdString();
        db.exec("DROP TABLE IF EXISTS " + name);
        db.exec("CREATE TABLE " + name + " (" + columns.join(QStringLiteral(", ")).toStdString() + ")");
        SQLite::Statement insert(db, "INSERT INTO " + name + " VALUES (" +
                                         placeholders(static_cast<int>(columns.size())) + ")");
        fill(insert);
        transaction.commit();
        return Status::success();
    } catch (const std::exception& e) {
        return writeError(dbPath, QString::fromStdString(e.what()));
    }
}

template <class Fill>
Status replaceTable(const QString& dbPath, const QString& table,
                    const QList<std::pair<QString, QString>>& columns, Fill&& fill)
{
    QStringList declarations;
    for (const auto& [name, type] : columns)
        declarations.append(type.isEmpty() ? quoteIdentifier(name)
                                           : quoteIdentifier(name) + QLatin1Char(' ') + type);
    return replaceTable(dbPath, table, declarations, std::forward<Fill>(fill));
}

Status writeRows(const QString& dbPath, const QString& table,
                 const QList<std::pair<QString, QString>>& columns, const QList<QList<Cell>>& rows)
{
    return replaceTable(dbPath, table, columns, [&](SQLite::Statement& insert) {
        for (const QList<Cell>& row : rows) {
            for (int i = 0; i < columns.size(); ++i)
                bindCell(insert, i + 1, row.value(i));
            insert.exec();
            insert.reset();
            insert.clearBindings();
        }
    });
}

QString fieldText(const QString& field, bool quoteAll)
{
    const bool needsQuotes = quoteAll || field.contains(QLatin1Char(',')) ||
                             field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n')) ||
                             field.contains(QLatin1Char('\r'));
    if (!needsQuotes)
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

double round1(double v)
{
    return numtext::round(v, 1);
}

QString num(double v, int decimals)
{
    return numtext::fromDouble(numtext::round(v, decimals));
}

QString integerText(double v)
{
    return QString::number(static_cast<long long>(std::llround(v)));
}

} // namespace

// ---------------------------------------------------------------------------
// Data grid

namespace {

QString gridColumnName(int column)
{
    return column < 26 ? QString(QChar(u'A' + column)) : QStringLiteral("C%1").arg(column + 1);
}

} // namespace

DataGrid DataGrid::blank(int rowCount, int columnCount)
{
    DataGrid grid;
    for (int c = 0; c < columnCount; ++c)
        grid.columns.append(gridColumnName(c));
    for (int r = 0; r < rowCount; ++r) {
        QList<Cell> row;
        for (int c = 0; c < columnCount; ++c)
            row.append(Cell());
        grid.rows.append(row);
    }
    return grid;
}

void DataGrid::set(int row, int column, const Cell& value)
{
    while (columns.size() <= column)
        columns.append(gridColumnName(static_cast<int>(columns.size())));
    while (rows.size() <= row)
        rows.append(QList<Cell>());
    for (QList<Cell>& r : rows) {
        while (r.size() < columns.size())
            r.append(Cell());
    }
    rows[row][column] = value;
}

// ---------------------------------------------------------------------------
// Hull

namespace {

double waterplaneCoefficient(const Hull& hull, double draft)
{
    return hull.cwKeel + (hull.cwDesign - hull.cwKeel) * draft / hull.designDraft;
}

double waterplaneArea(const Hull& hull, double draft)
{
    return hull.length * hull.breadth * waterplaneCoefficient(hull, draft);
}

// LCF, forward of the aft perpendicular.
double flotationCentre(const Hull& hull, double draft)
{
    return hull.length * (hull.lcfKeel + (hull.lcfDesign - hull.lcfKeel) * draft / hull.designDraft);
}

// The centre of buoyancy is the centroid of the waterplanes below the draft.
double buoyancyCentre(const Hull& hull, double draft)
{
    constexpr int steps = 200; // Simpson, even
    const double h = draft / steps;
    double volume = 0, moment = 0;
    for (int i = 0; i <= steps; ++i) {
        const double t = i * h;
        const double w = (i == 0 || i == steps) ? 1 : (i % 2 ? 4 : 2);
        const double area = waterplaneArea(hull, t);
        volume += w * area;
        moment += w * area * flotationCentre(hull, t);
    }
    return moment / volume;
}

} // namespace

double Hull::displacement(double draft) const
{
    const double b = (cwDesign - cwKeel) / designDraft;
    return 1.025 * length * breadth * (cwKeel * draft + b * draft * draft / 2);
}

QList<CareneRow> Hull::table() const
{
    QList<CareneRow> rows;
    const int count = static_cast<int>(std::lround((toDraft - fromDraft) / draftStep));
    for (int i = 0; i <= count; ++i) {
        const double draft = numtext::round(fromDraft + i * draftStep, 2);
        const double cw = waterplaneCoefficient(*this, draft);
        // Longitudinal second moment of the waterplane, and from it the moment
        // to change trim one centimetre (BML taken for GML).
        const double il = cw * cw * breadth * length * length * length / 12.0;
        CareneRow row;
        row.sea = round1(displacement(draft));
        row.draft = draft;
        row.etm = round1(1.025 * il / (100.0 * length));
        row.lcb = numtext::round(buoyancyCentre(*this, draft), 3);
        row.lcf = numtext::round(flotationCentre(*this, draft), 3);
        rows.append(row);
    }
    return rows;
}

// ---------------------------------------------------------------------------
// Writers

Status writeParticulars(const QString& path, const QList<QStringList>& records, bool quoteAll)
{
    QString text;
    for (const QStringList& record : records) {
        QStringList fields;
        for (const QString& field : record)
            fields.append(fieldText(field, quoteAll));
        text += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    const auto bytes = cp1252::encode(text);
    if (!bytes)
        return writeError(path, QStringLiteral("a character cannot be written in code page 1252"));
    return atomicfile::write(path, *bytes);
}

Status writeTankdata(const QString& dbPath, const QList<TankdataRow>& rows, const QString& table)
{
    QList<QList<Cell>> cells;
    for (const TankdataRow& r : rows)
        cells.append({r.name, r.sg, r.hundred, r.product, r.lcg, r.tcg});
    // SG is a text column: cargo tanks hold the text '0.000'.
    return writeRows(dbPath, table,
                     {{QStringLiteral("TANKNAME"), QStringLiteral("TEXT")},
                      {QStringLiteral("SG"), QStringLiteral("TEXT")},
                      {QStringLiteral("HUNDRED"), QStringLiteral("REAL")},
                      {QStringLiteral("product"), QStringLiteral("TEXT")},
                      {QStringLiteral("LCG"), QStringLiteral("REAL")},
                      {QStringLiteral("TCG"), QStringLiteral("REAL")}},
                     cells);
}

Status writeDataTable(const QString& dbPath, const DataGrid& grid, const QString& table)
{
    // No declared types: every cell keeps the kind it was written with.
    QList<std::pair<QString, QString>> columns;
    for (const QString& name : grid.columns)
        columns.append({name, QString()});
    return writeRows(dbPath, table, columns, grid.rows);
}

namespace {

QList<std::pair<QString, QString>> binairColumns(const QStringList& flagColumns)
{
    QList<std::pair<QString, QString>> columns{{QStringLiteral("volumes"), QStringLiteral("REAL")},
                                               {QStringLiteral("tanknr"), QStringLiteral("TEXT")}};
    for (const QString& flag : flagColumns)
        columns.append({flag, QStringLiteral("INTEGER")});
    return columns;
}

QStringList flagColumnsOf(const QList<double>& capacities)
{
    QStringList names;
    for (double c : capacities)
        names.append(shipdata::flagColumnName(c));
    return names;
}

double volumeSum(double sum)
{
    // Rid the sum of the binary noise of adding decimal capacities.
    return numtext::round(sum, 6);
}

// Inserts combinations given as masks over `capacities`, in the given order.
Status insertMasks(const QString& dbPath, const QList<double>& capacities, const std::vector<quint64>& masks,
                   const std::vector<double>& volumes)
{
    std::vector<std::string> capacityTexts;
    for (double c : capacities)
        capacityTexts.push_back(numtext::fromDouble(c).toStdString());
    const int n = static_cast<int>(capacities.size());
    return replaceTable(dbPath, QStringLiteral("BINAIR"), binairColumns(flagColumnsOf(capacities)),
                        [&](SQLite::Statement& insert) {
                            std::string tanknr;
                            for (std::size_t i = 0; i < masks.size(); ++i) {
                                const quint64 mask = masks[i];
                                tanknr.assign("[");
                                bool first = true;
                                for (int k = 0; k < n; ++k) {
                                    if (!(mask >> k & 1U))
                                        continue;
                                    if (!first)
                                        tanknr += ", ";
                                    tanknr += capacityTexts[k];
                                    first = false;
                                }
                                tanknr += ']';
                                insert.bind(1, volumes[i]);
                                insert.bind(2, tanknr);
                                for (int k = 0; k < n; ++k)
                                    insert.bind(3 + k, static_cast<int>(mask >> k & 1U));
                                insert.exec();
                                insert.reset();
                            }
                        });
}

std::vector<double> maskVolumes(const QList<double>& capacities, const std::vector<quint64>& masks)
{
    std::vector<double> volumes;
    volumes.reserve(masks.size());
    for (quint64 mask : masks) {
        double sum = 0;
        for (int k = 0; k < capacities.size(); ++k) {
            if (mask >> k & 1U)
                sum += capacities[k];
        }
        volumes.push_back(volumeSum(sum));
    }
    return volumes;
}

// Orders masks by ascending volume, ties in the given order.
void sortByVolume(std::vector<quint64>& masks, std::vector<double>& volumes)
{
    std::vector<std::size_t> order(masks.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return volumes[a] < volumes[b]; });
    std::vector<quint64> m(masks.size());
    std::vector<double> v(masks.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        m[i] = masks[order[i]];
        v[i] = volumes[order[i]];
    }
    masks.swap(m);
    volumes.swap(v);
}

} // namespace

Status writeBinair(const QString& dbPath, const QList<double>& capacities,
                   const QList<QList<double>>& combinations)
{
    struct Row
    {
        double volumes;
        QString tanknr;
        QList<int> flags;
    };
    QList<Row> rows;
    for (const QList<double>& combination : combinations) {
        Row row;
        double sum = 0;
        for (double c : combination)
            sum += c;
        row.volumes = volumeSum(sum);
        row.tanknr = shipdata::tankNumbersText(combination);
        for (double c : capacities)
            row.flags.append(combination.contains(c) ? 1 : 0);
        rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.volumes < b.volumes; });
    const int n = static_cast<int>(capacities.size());
    return replaceTable(dbPath, QStringLiteral("BINAIR"), binairColumns(flagColumnsOf(capacities)),
                        [&](SQLite::Statement& insert) {
                            for (const Row& row : rows) {
                                insert.bind(1, row.volumes);
                                insert.bind(2, row.tanknr.toStdString());
                                for (int k = 0; k < n; ++k)
                                    insert.bind(3 + k, row.flags[k]);
                                insert.exec();
                                insert.reset();
                            }
                        });
}

Status writeBinairRows(const QString& dbPath, const QStringList& flagColumns, const QList<BinairRow>& rows)
{
    QList<QList<Cell>> cells;
    for (const BinairRow& row : rows)
        cells.append(QList<Cell>{row.volumes, row.tanknr} + row.flags);
    return writeRows(dbPath, QStringLiteral("BINAIR"), binairColumns(flagColumns), cells);
}

Status writeSpreadBinair(const QString& dbPath, const QList<double>& capacities, qint64 rowCount)
{
    const int n = static_cast<int>(capacities.size());
    if (n < 1 || n > 62)
        return writeError(dbPath, QStringLiteral("a spread BINAIR needs 1 to 62 tanks"));
    const quint64 all = (quint64(1) << n) - 1;
    if (rowCount < 0 || static_cast<quint64>(rowCount) > all)
        return writeError(dbPath,
                          QStringLiteral("%1 tanks have fewer than %2 combinations").arg(n).arg(rowCount));
    // Multiplying by an odd number permutes the masks modulo 2^n, so i * k for
    // i = 1 .. rowCount gives distinct non-empty combinations spread over all
    // tanks (counting up would use only the first few tanks).
    constexpr quint64 spread = 0x9E3779B97F4A7C15ULL;
    std::vector<quint64> masks;
    masks.reserve(static_cast<std::size_t>(rowCount));
    for (qint64 i = 1; i <= rowCount; ++i)
        masks.push_back((static_cast<quint64>(i) * spread) & all);
    std::vector<double> volumes = maskVolumes(capacities, masks);
    sortByVolume(masks, volumes);
    return insertMasks(dbPath, capacities, masks, volumes);
}

Status writeCarene(const QString& dbPath, const QList<CareneRow>& rows)
{
    QList<QList<Cell>> cells;
    for (const CareneRow& r : rows)
        cells.append({r.sea, r.draft, r.etm, r.lcb, r.lcf});
    return writeRows(dbPath, QStringLiteral("Carene"),
                     {{QStringLiteral("sea"), QStringLiteral("REAL")},
                      {QStringLiteral("draft"), QStringLiteral("REAL")},
                      {QStringLiteral("etm"), QStringLiteral("REAL")},
                      {QStringLiteral("lcb"), QStringLiteral("REAL")},
                      {QStringLiteral("lcf"), QStringLiteral("REAL")}},
                     cells);
}

Status writeBunkers(const QString& dbPath, const QList<BunkerRow>& rows)
{
    QList<QList<Cell>> cells;
    for (const BunkerRow& r : rows)
        cells.append({r.label, r.value});
    // `A` holds texts (date, time) and numbers (volumes): no declared type.
    return writeRows(dbPath, QStringLiteral("Bunkers"),
                     {{QStringLiteral("ZZ"), QStringLiteral("TEXT")}, {QStringLiteral("A"), QString()}},
                     cells);
}

// ---------------------------------------------------------------------------
// Combinations

QList<quint64> combinationMasks(const QList<std::pair<int, int>>& positions)
{
    const int n = static_cast<int>(positions.size());
    QList<quint64> masks;
    if (n == 0)
        return masks;
    if (n <= kAllCombinationsMaxTanks) {
        const quint64 count = quint64(1) << n;
        masks.reserve(static_cast<qsizetype>(count - 1));
        for (quint64 m = 1; m < count; ++m)
            masks.append(m);
        return masks;
    }
    if (n > 64)
        return masks;

    std::set<quint64> found;
    for (int a = 0; a < n; ++a) {
        found.insert(quint64(1) << a);
        for (int b = a + 1; b < n; ++b) {
            found.insert(quint64(1) << a | quint64(1) << b);
            for (int c = b + 1; c < n; ++c)
                found.insert(quint64(1) << a | quint64(1) << b | quint64(1) << c);
        }
    }

    // Units per grid row: the whole row, its wing tanks, its centre tank(s).
    std::map<int, std::array<quint64, 3>> rows;
    for (int k = 0; k < n; ++k) {
        auto& units = rows[positions[k].first];
        const quint64 bit = quint64(1) << k;
        units[0] |= bit;
        units[positions[k].second == 2 ? 2 : 1] |= bit;
    }
    for (int family = 0; family < 3; ++family) {
        std::vector<quint64> units;
        for (const auto& [row, u] : rows) {
            if (u[family])
                units.push_back(u[family]);
        }
        if (units.empty() || units.size() > kAllCombinationsMaxTanks)
            continue;
        const quint64 choices = quint64(1) << units.size();
        for (quint64 choice = 1; choice < choices; ++choice) {
            quint64 mask = 0;
            for (std::size_t u = 0; u < units.size(); ++u) {
                if (choice >> u & 1U)
                    mask |= units[u];
            }
            found.insert(mask);
        }
    }
    for (quint64 m : found)
        masks.append(m);
    return masks;
}

QList<QList<double>> shipCombinations(const Ship& ship)
{
    if (ship.combinations)
        return *ship.combinations;
    QList<std::pair<int, int>> positions = ship.cargoPositions;
    while (positions.size() < ship.cargoCapacities.size())
        positions.append({static_cast<int>(positions.size()), 0});
    positions = positions.mid(0, ship.cargoCapacities.size());
    QList<QList<double>> combinations;
    for (quint64 mask : combinationMasks(positions)) {
        QList<double> combination;
        for (int k = 0; k < ship.cargoCapacities.size(); ++k) {
            if (mask >> k & 1U)
                combination.append(ship.cargoCapacities[k]);
        }
        combinations.append(combination);
    }
    return combinations;
}

// ---------------------------------------------------------------------------
// Ships

namespace {

const QStringList& particularsHeader()
{
    static const QStringList header{QStringLiteral("Name"),
                                    QStringLiteral("Call Sign"),
                                    QStringLiteral("Flag"),
                                    QStringLiteral("IMO"),
                                    QStringLiteral("Port of Registry"),
                                    QStringLiteral("Owner"),
                                    QStringLiteral("Manager"),
                                    QStringLiteral("Built"),
                                    QStringLiteral("Yard"),
                                    QStringLiteral("LOA"),
                                    QStringLiteral("LBP"),
                                    QStringLiteral("Breadth"),
                                    QStringLiteral("Depth"),
                                    QStringLiteral("Summer Draft"),
                                    QStringLiteral("GT"),
                                    QStringLiteral("NT"),
                                    QStringLiteral("Class"),
                                    QStringLiteral("Hull Value"),
                                    QStringLiteral("Cargo Capacity 98%"),
                                    QStringLiteral("Cargo Tanks"),
                                    QStringLiteral("Light Ship"),
                                    QStringLiteral("Summer DWT"),
                                    QStringLiteral("Winter DWT"),
                                    QStringLiteral("Winter Draft"),
                                    QStringLiteral("TPC"),
                                    QStringLiteral("Air Draft"),
                                    QStringLiteral("Length"),
                                    QStringLiteral("Remarks")};
    return header;
}

struct Identity
{
    QString name, callSign, flag, imo, port, owner, manager, built, yard, loa, depth, gt, nt, classNotation,
        hullValue, airDraft, remarks;
};

struct Item
{
    QString name;
    double hundred;
    QString sg;
    QString group;
    double lcg;
    double tcg;
};

struct Bunker
{
    Item tank;
    double onBoard; // the figure in Bunkers.db
};

QList<QStringList> makeParticulars(const Identity& id, const Hull& hull, double lightShip,
                                   const QList<double>& capacities)
{
    const double summerDwt = hull.displacement(hull.designDraft) - lightShip;
    const double winterDraft = hull.designDraft - hull.designDraft / 48.0;
    const double winterDwt = hull.displacement(winterDraft) - lightShip;
    const double total = std::accumulate(capacities.begin(), capacities.end(), 0.0);
    const QStringList values{id.name,
                             id.callSign,
                             id.flag,
                             id.imo,
                             id.port,
                             id.owner,
                             id.manager,
                             id.built,
                             id.yard,
                             id.loa,
                             num(hull.length, 2),
                             num(hull.breadth, 2),
                             id.depth,
                             num(hull.designDraft, 2),
                             id.gt,
                             id.nt,
                             id.classNotation,
                             id.hullValue,
                             num(total * 0.98, 1),
                             QString::number(capacities.size()),
                             numtext::fromDouble(lightShip),
                             integerText(summerDwt),
                             integerText(winterDwt),
                             num(winterDraft, 3),
                             num(1.025 * waterplaneArea(hull, hull.designDraft) / 100.0, 2),
                             id.airDraft,
                             num(hull.length, 2),
                             id.remarks};
    return {particularsHeader(), values};
}

TankdataRow tankdataRow(const Item& item)
{
    return {item.name, item.sg, item.hundred, item.group, item.lcg, item.tcg};
}

// Puts the parts together in the order the program counts on: cargo tanks
// (in DATA order), ballast, bunker tanks (in the order of the bunker
// figures), then the other items.
Ship assemble(const QString& folder, const Identity& id, const Hull& hull, const QList<CargoTank>& cargo,
              int columns, const QList<Item>& ballast, const QList<Bunker>& bunkers,
              const QList<Item>& others, const QString& bunkerDate, const QString& bunkerTime)
{
    Ship ship;
    ship.folder = folder;

    QList<CargoTank> ordered = cargo;
    std::stable_sort(ordered.begin(), ordered.end(), [](const CargoTank& a, const CargoTank& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    int rowCount = 0;
    for (const CargoTank& t : ordered)
        rowCount = std::max(rowCount, t.row + 1);
    ship.grid = DataGrid::blank(rowCount, columns);
    for (const CargoTank& t : ordered) {
        ship.tankdata.append({t.name, QStringLiteral("0.000"), t.capacity, QString(), t.lcg, t.tcg});
        ship.grid.set(t.row, t.column, t.dataCell.isValid() ? t.dataCell : Cell(t.capacity));
        ship.cargoCapacities.append(t.capacity);
        ship.cargoPositions.append({t.row, t.column});
    }
    for (const Item& item : ballast)
        ship.tankdata.append(tankdataRow(item));
    for (const Bunker& b : bunkers)
        ship.tankdata.append(tankdataRow(b.tank));
    double lightShip = 0;
    for (const Item& item : others) {
        TankdataRow row = tankdataRow(item);
        if (std::isnan(item.hundred))
            row.hundred = Cell();
        ship.tankdata.append(row);
        if (item.name == QLatin1String("Empty Ship"))
            lightShip = item.hundred * numtext::toDouble(item.sg).value_or(1.0);
    }

    ship.particulars = makeParticulars(id, hull, lightShip, ship.cargoCapacities);
    ship.carene = hull.table();
    ship.bunkers.append({QStringLiteral("Date"), bunkerDate});
    ship.bunkers.append({QStringLiteral("Time"), bunkerTime});
    for (const Bunker& b : bunkers)
        ship.bunkers.append({b.tank.name, b.onBoard});
    return ship;
}

Item ballastTank(const QString& name, double hundred, double lcg, double tcg)
{
    return {name, hundred, QStringLiteral("1.025"), QStringLiteral("Ballast"), lcg, tcg};
}

Bunker bunkerTank(const QString& name, double hundred, const QString& sg, const QString& group, double lcg,
                  double tcg, double onBoard)
{
    return {{name, hundred, sg, group, lcg, tcg}, onBoard};
}

Item miscItem(const QString& name, double hundred, double lcg, double tcg = 0.0)
{
    return {name, hundred, QStringLiteral("1.000"), QStringLiteral("Misc"), lcg, tcg};
}

// Two abreast: wing tanks in grid columns 0 (port) and 4 (starboard), slop
// tanks in the last row. The DATA capacities are texts, as exported from a
// spreadsheet (6P is written "1500", which still reads as 1500.0).
Ship productTanker()
{
    const Identity id{QStringLiteral("M/T Nordic Tern"),
                      QStringLiteral("SDTE7"),
                      QStringLiteral("Sweden"),
                      QStringLiteral("9312456"),
                      QStringLiteral("Göteborg"),
                      QStringLiteral("Nordström Tankers AB"),
                      QStringLiteral("Tern \"Blue Line\" Management, Ltd."),
                      QStringLiteral("2006"),
                      QStringLiteral("Hyundai Mipo Dockyard, Ulsan"),
                      QStringLiteral("146.60"),
                      QStringLiteral("12.60"),
                      QStringLiteral("11254"),
                      QStringLiteral("5386"),
                      QStringLiteral("DNV 1A1 Tanker for Oil Products, ESP"),
                      QStringLiteral("€ 14,750,000"),
                      QStringLiteral("38.50"),
                      QStringLiteral("Slop tanks with heating coils.\nCrude oil washing not fitted.")};
    Hull hull;
    hull.length = 139.5;
    hull.breadth = 23.0;
    hull.designDraft = 8.90;
    hull.cwKeel = 0.71;
    hull.cwDesign = 0.87;
    hull.lcfKeel = 0.525;
    hull.lcfDesign = 0.465;
    hull.fromDraft = 1.50;
    hull.toDraft = 10.00;

    // name, capacity, row, lcg, |tcg|
    struct Pair
    {
        QString row;
        double port, starboard, lcg, tcg;
    };
    const QList<Pair> pairs{
        {QStringLiteral("1"), 1198.4, 1201.7, 110.2, 4.60}, {QStringLiteral("2"), 1585.2, 1589.6, 96.4, 5.45},
        {QStringLiteral("3"), 1612.3, 1615.8, 82.6, 5.45},  {QStringLiteral("4"), 1613.0, 1614.1, 68.8, 5.45},
        {QStringLiteral("5"), 1609.5, 1604.9, 55.0, 5.45},  {QStringLiteral("6"), 1500.0, 1498.2, 41.2, 5.40},
        {QStringLiteral("Slop "), 398.7, 402.5, 31.5, 3.10}};
    QList<CargoTank> cargo;
    for (int r = 0; r < pairs.size(); ++r) {
        const Pair& p = pairs[r];
        const QString portCell = r == 5 ? QStringLiteral("1500") : numtext::fromDouble(p.port);
        cargo.append({p.row + QLatin1Char('P'), p.port, r, 0, p.lcg, -p.tcg, portCell});
        cargo.append(
            {p.row + QLatin1Char('S'), p.starboard, r, 4, p.lcg, p.tcg, numtext::fromDouble(p.starboard)});
    }

    const QList<Item> ballast{ballastTank(QStringLiteral("FPT"), 520.4, 135.2, 0.0),
                              ballastTank(QStringLiteral("1 WBT P"), 612.3, 110.4, -8.1),
                              ballastTank(QStringLiteral("1 WBT S"), 615.0, 110.4, 8.1),
                              ballastTank(QStringLiteral("2 WBT P"), 748.6, 96.4, -9.6),
                              ballastTank(QStringLiteral("2 WBT S"), 750.2, 96.4, 9.6),
                              ballastTank(QStringLiteral("3 WBT P"), 752.1, 82.6, -9.8),
                              ballastTank(QStringLiteral("3 WBT S"), 753.9, 82.6, 9.8),
                              ballastTank(QStringLiteral("4 WBT P"), 751.4, 68.8, -9.8),
                              ballastTank(QStringLiteral("4 WBT S"), 749.8, 68.8, 9.8),
                              ballastTank(QStringLiteral("5 WBT P"), 746.2, 55.0, -9.7),
                              ballastTank(QStringLiteral("5 WBT S"), 744.5, 55.0, 9.7),
                              ballastTank(QStringLiteral("6 WBT P"), 688.7, 41.2, -9.2),
                              ballastTank(QStringLiteral("6 WBT S"), 690.4, 41.2, 9.2),
                              ballastTank(QStringLiteral("APT"), 312.6, 4.8, 0.0)};
    const QString hfo = QStringLiteral("HFO"), mgo = QStringLiteral("MGO"), lo = QStringLiteral("Lub Oil"),
                  fw = QStringLiteral("Fresh Water");
    const QList<Bunker> bunkers{
        bunkerTank(QStringLiteral("HFO 1P"), 410.5, QStringLiteral("0.950"), hfo, 24.0, -6.2, 312.4),
        bunkerTank(QStringLiteral("HFO 1S"), 405.8, QStringLiteral("0.950"), hfo, 24.0, 6.2, 298.7),
        bunkerTank(QStringLiteral("HFO Settling"), 38.4, QStringLiteral("0.950"), hfo, 18.6, 3.1, 31.2),
        bunkerTank(QStringLiteral("HFO Service"), 36.9, QStringLiteral("0.950"), hfo, 18.6, 4.6, 30.5),
        bunkerTank(QStringLiteral("MGO Storage"), 120.3, QStringLiteral("0.850"), mgo, 14.2, -4.0, 84.1),
        bunkerTank(QStringLiteral("MGO Service"), 18.2, QStringLiteral("0.850"), mgo, 14.2, -5.5, 15.0),
        bunkerTank(QStringLiteral("LO Storage"), 24.6, QStringLiteral("0.900"), lo, 12.0, 2.2, 18.3),
        bunkerTank(QStringLiteral("FW P"), 95.0, QStringLiteral("1.000"), fw, 6.5, -5.0, 72.0),
        bunkerTank(QStringLiteral("FW S"), 95.0, QStringLiteral("1.000"), fw, 6.5, 5.0, 68.5)};
    const QList<Item> others{miscItem(QStringLiteral("Fixed Stores"), 185.0, 48.0),
                             miscItem(QStringLiteral("Empty Ship"), 5986.4, 63.8)};

    Ship ship = assemble(kProductTanker, id, hull, cargo, 5, ballast, bunkers, others,
                         QStringLiteral("14-03-2024"), QStringLiteral("06:00"));
    // Between the wing tanks: a dash in the middle column, empty texts beside it.
    for (int r = 0; r < ship.grid.rows.size(); ++r) {
        ship.grid.set(r, 1, QString());
        ship.grid.set(r, 2, QStringLiteral("-"));
        ship.grid.set(r, 3, QString());
    }
    return ship;
}

// Three abreast: port wing tanks in column 0, centre tanks in column 2,
// starboard wing tanks in column 4; ten rows and a row of slop tanks. The
// DATA capacities are numbers.
Ship chemicalTanker()
{
    const Identity id{QStringLiteral("M/T Cerulean Star"),
                      QStringLiteral("9HA4127"),
                      QStringLiteral("Malta"),
                      QStringLiteral("9487639"),
                      QStringLiteral("Valletta"),
                      QStringLiteral("Cerulean Chemical Carriers Ltd."),
                      QStringLiteral("Ægir Ship Management A/S"),
                      QStringLiteral("2011"),
                      QStringLiteral("Shin Kurushima, Onishi"),
                      QStringLiteral("151.20"),
                      QStringLiteral("13.00"),
                      QStringLiteral("13128"),
                      QStringLiteral("6410"),
                      QStringLiteral("LR +100A1 Chemical Tanker, Ship Type 2"),
                      QStringLiteral("€ 21,300,000"),
                      QStringLiteral("41.20"),
                      QStringLiteral("Stainless steel cargo tanks (316L), one deepwell pump per tank.")};
    Hull hull;
    hull.length = 144.0;
    hull.breadth = 24.2;
    hull.designDraft = 9.60;
    hull.cwKeel = 0.72;
    hull.cwDesign = 0.88;
    hull.lcfKeel = 0.53;
    hull.lcfDesign = 0.47;
    hull.fromDraft = 1.60;
    hull.toDraft = 10.80;

    struct Row
    {
        double port, centre, starboard;
    };
    const QList<Row> rows{{512.6, 748.2, 514.9},  {631.4, 951.7, 633.8},  {688.2, 1042.5, 690.1},
                          {702.3, 1068.9, 704.6}, {705.8, 1071.2, 707.4}, {706.5, 1072.8, 708.9},
                          {703.9, 1069.6, 705.2}, {698.7, 1061.3, 700.4}, {684.1, 1035.6, 686.5},
                          {642.8, 962.4, 645.3}};
    QList<CargoTank> cargo;
    for (int r = 0; r < rows.size(); ++r) {
        const QString n = QString::number(r + 1);
        const double lcg = 122.0 - 10.0 * r;
        const double wing = r == 0 ? 6.1 : 7.2;
        cargo.append({n + QLatin1Char('P'), rows[r].port, r, 0, lcg, -wing});
        cargo.append({n + QLatin1Char('C'), rows[r].centre, r, 2, lcg, 0.0});
        cargo.append({n + QLatin1Char('S'), rows[r].starboard, r, 4, lcg, wing});
    }
    cargo.append({QStringLiteral("Slop P"), 248.6, 10, 0, 24.5, -4.8});
    cargo.append({QStringLiteral("Slop S"), 251.3, 10, 4, 24.5, 4.8});

    QList<Item> ballast{ballastTank(QStringLiteral("FPT"), 610.2, 139.6, 0.0)};
    const QList<double> wbt{702.5, 884.1, 906.3, 911.8, 897.6, 760.9};
    for (int i = 0; i < wbt.size(); ++i) {
        const double lcg = 117.0 - 17.5 * i;
        ballast.append(ballastTank(QStringLiteral("%1 WBT P").arg(i + 1), wbt[i], lcg, -10.3));
        ballast.append(ballastTank(QStringLiteral("%1 WBT S").arg(i + 1), wbt[i] + 1.4, lcg, 10.3));
    }
    ballast.append(ballastTank(QStringLiteral("APT"), 355.8, 5.1, 0.0));

    const QString hfo = QStringLiteral("HFO"), mgo = QStringLiteral("MGO"), lo = QStringLiteral("Lub Oil"),
                  fw = QStringLiteral("Fresh Water");
    const QList<Bunker> bunkers{
        bunkerTank(QStringLiteral("HFO 1P"), 455.3, QStringLiteral("0.950"), hfo, 20.8, -7.0, 388.1),
        bunkerTank(QStringLiteral("HFO 1S"), 452.9, QStringLiteral("0.950"), hfo, 20.8, 7.0, 371.6),
        bunkerTank(QStringLiteral("HFO Settling"), 42.5, QStringLiteral("0.950"), hfo, 16.4, 4.2, 35.0),
        bunkerTank(QStringLiteral("HFO Service"), 40.8, QStringLiteral("0.950"), hfo, 16.4, 6.0, 33.8),
        bunkerTank(QStringLiteral("MGO 1P"), 96.4, QStringLiteral("0.850"), mgo, 13.1, -6.4, 61.2),
        bunkerTank(QStringLiteral("MGO 1S"), 95.7, QStringLiteral("0.850"), mgo, 13.1, 6.4, 58.9),
        bunkerTank(QStringLiteral("MGO Service"), 22.0, QStringLiteral("0.850"), mgo, 12.0, -4.1, 18.5),
        bunkerTank(QStringLiteral("LO Storage"), 28.5, QStringLiteral("0.900"), lo, 11.2, 2.6, 21.7),
        bunkerTank(QStringLiteral("FW P"), 110.0, QStringLiteral("1.000"), fw, 6.8, -5.6, 81.0),
        bunkerTank(QStringLiteral("FW S"), 110.0, QStringLiteral("1.000"), fw, 6.8, 5.6, 79.5)};
    const QList<Item> others{miscItem(QStringLiteral("Fixed Stores"), 210.0, 52.0),
                             miscItem(QStringLiteral("Empty Ship"), 7212.8, 64.9),
                             // Not weighed in the trim calculation; stands after all listed rows.
                             miscItem(QStringLiteral("Sludge"), std::nan(""), 9.8, -2.0)};

    Ship ship = assemble(kChemicalTanker, id, hull, cargo, 5, ballast, bunkers, others,
                         QStringLiteral("02-09-2024"), QStringLiteral("18:30"));
    ship.grid.set(10, 2, QStringLiteral("-")); // no centre slop tank
    return ship;
}

// Single file: one row per tank in the middle of three columns; the first
// column marks the ends of the barge.
Ship barge()
{
    const Identity id{QStringLiteral("MTS Maasstroom"),
                      QStringLiteral("PD7321"),
                      QStringLiteral("Netherlands"),
                      QStringLiteral("9243186"),
                      QStringLiteral("Rotterdam"),
                      QStringLiteral("Rederij Van der Mœlen B.V."),
                      QStringLiteral("Binnenvaart Beheer ‘De Maas’"),
                      QStringLiteral("2003"),
                      QStringLiteral("Scheepswerf De Hoop, Lobith"),
                      QStringLiteral("110.00"),
                      QStringLiteral("4.80"),
                      QStringLiteral("2711"),
                      QStringLiteral("1627"),
                      QStringLiteral("BV I HULL, Tanker Type C, ADN"),
                      QStringLiteral("€ 3,400,000"),
                      QStringLiteral("7.10"),
                      QStringLiteral("Inland tank barge; cargo heating by thermal oil.")};
    Hull hull;
    hull.length = 105.0;
    hull.breadth = 11.40;
    hull.designDraft = 3.60;
    hull.cwKeel = 0.90;
    hull.cwDesign = 0.94;
    hull.lcfKeel = 0.51;
    hull.lcfDesign = 0.49;
    hull.fromDraft = 0.40;
    hull.toDraft = 4.60;

    const QList<double> capacities{402.3, 486.5, 489.2, 490.7, 491.4, 488.9, 484.6, 421.8};
    QList<CargoTank> cargo;
    for (int r = 0; r < capacities.size(); ++r)
        cargo.append({QStringLiteral("%1C").arg(r + 1), capacities[r], r, 1, 90.5 - 10.6 * r, 0.0});

    const QList<Item> ballast{ballastTank(QStringLiteral("FPT"), 42.6, 101.8, 0.0),
                              ballastTank(QStringLiteral("APT"), 38.9, 2.6, 0.0)};
    const QList<Bunker> bunkers{bunkerTank(QStringLiteral("Gasoil"), 28.4, QStringLiteral("0.850"),
                                           QStringLiteral("Gasoil"), 6.2, 0.0, 17.6),
                                bunkerTank(QStringLiteral("Fresh Water"), 18.0, QStringLiteral("1.000"),
                                           QStringLiteral("Fresh Water"), 3.0, 0.0, 11.0)};
    const QList<Item> others{miscItem(QStringLiteral("Fixed Stores"), 12.0, 8.0),
                             miscItem(QStringLiteral("Empty Ship"), 738.5, 49.6)};

    Ship ship = assemble(kBarge, id, hull, cargo, 3, ballast, bunkers, others, QStringLiteral("21-05-2024"),
                         QStringLiteral("13:45"));
    for (int r = 0; r < ship.grid.rows.size(); ++r) {
        ship.grid.set(r, 0, QString());
        ship.grid.set(r, 2, QString());
    }
    ship.grid.set(0, 0, QStringLiteral("Fore"));
    ship.grid.set(static_cast<int>(ship.grid.rows.size()) - 1, 0, QStringLiteral("Aft"));
    return ship;
}

Identity testIdentity(const QString& folder)
{
    return {QStringLiteral("M/T ") + folder,
            QStringLiteral("TEST1"),
            QStringLiteral("Netherlands"),
            QStringLiteral("9000007"),
            QStringLiteral("Rotterdam"),
            QStringLiteral("Test Owner B.V."),
            QStringLiteral("Test Manager B.V."),
            QStringLiteral("2020"),
            QStringLiteral("Test Yard"),
            QStringLiteral("64.00"),
            QStringLiteral("5.50"),
            QStringLiteral("1200"),
            QStringLiteral("600"),
            QStringLiteral("Test Class"),
            QStringLiteral("€ 1,000,000"),
            QStringLiteral("20.00"),
            QString()};
}

Hull smallHull()
{
    Hull hull;
    hull.length = 60.0;
    hull.breadth = 10.0;
    hull.designDraft = 4.0;
    hull.cwKeel = 0.80;
    hull.cwDesign = 0.88;
    hull.lcfKeel = 0.52;
    hull.lcfDesign = 0.48;
    hull.fromDraft = 0.5;
    hull.toDraft = 5.0;
    return hull;
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

Ship smallShip(const QString& folder, const QList<CargoTank>& tanks, int columns)
{
    const QList<Item> ballast{ballastTank(QStringLiteral("FPT"), 150.0, 58.0, 0.0),
                              ballastTank(QStringLiteral("APT"), 90.0, 2.0, 0.0)};
    const QList<Bunker> bunkers{bunkerTank(QStringLiteral("MGO P"), 40.0, QStringLiteral("0.850"),
                                           QStringLiteral("MGO"), 6.0, -2.0, 30.0),
                                bunkerTank(QStringLiteral("FW S"), 30.0, QStringLiteral("1.000"),
                                           QStringLiteral("Fresh Water"), 4.0, 2.0, 20.0)};
    const QList<Item> others{miscItem(QStringLiteral("Fixed Stores"), 20.0, 25.0),
                             miscItem(QStringLiteral("Empty Ship"), 900.0, 27.0)};
    return assemble(folder, testIdentity(folder), smallHull(), tanks, columns, ballast, bunkers, others,
                    QStringLiteral("01-01-2024"), QStringLiteral("12:00"));
}

Ship benchmarkShip(int tankCount)
{
    QList<CargoTank> tanks;
    for (int k = 0; k < tankCount; ++k) {
        const int row = k / 2;
        const bool port = k % 2 == 0;
        const QString name = QString::number(row + 1) + (port ? QLatin1Char('P') : QLatin1Char('S'));
        tanks.append({name, numtext::round(600.0 + 23.7 * k, 1), row, port ? 0 : 4, 110.0 - 6.0 * row,
                      port ? -5.0 : 5.0});
    }
    Ship ship = smallShip(QStringLiteral("Benchmark %1").arg(tankCount), tanks);
    ship.combinations = QList<QList<double>>(); // written separately with writeSpreadBinair
    return ship;
}

QStringList sampleShipNames()
{
    return {kChemicalTanker, kBarge, kProductTanker};
}

std::optional<Ship> sampleShip(const QString& name)
{
    if (name == kProductTanker)
        return productTanker();
    if (name == kChemicalTanker)
        return chemicalTanker();
    if (name == kBarge)
        return barge();
    return std::nullopt;
}

Status writeShipFiles(const QString& folder, const Ship& ship)
{
    if (!QDir().mkpath(folder))
        return writeError(folder, QStringLiteral("the folder cannot be created"));
    const QDir dir(folder);
    if (ship.writeParticulars) {
        if (auto s = writeParticulars(dir.filePath(QStringLiteral("Particulars.rnd")), ship.particulars); !s)
            return s;
    }
    if (ship.writeTankdata) {
        if (auto s = writeTankdata(dir.filePath(QStringLiteral("Tankdata.db")), ship.tankdata); !s)
            return s;
    }
    if (ship.writeCombinations) {
        const QString path = dir.filePath(QStringLiteral("Combinations.db"));
        if (auto s = writeDataTable(path, ship.grid); !s)
            return s;
        if (auto s = writeBinair(path, ship.cargoCapacities, shipCombinations(ship)); !s)
            return s;
    }
    if (ship.writeCarene) {
        if (auto s = writeCarene(dir.filePath(QStringLiteral("Carene.db")), ship.carene); !s)
            return s;
    }
    if (ship.writeBunkers) {
        if (auto s = writeBunkers(dir.filePath(QStringLiteral("Bunkers.db")), ship.bunkers); !s)
            return s;
    }
    return Status::success();
}

Status installShip(const QString& dataRoot, const Ship& ship)
{
    const QString data = QDir(dataRoot).filePath(QStringLiteral("Data"));
    if (!isPlainName(ship.folder))
        return writeError(data, QStringLiteral("\"%1\" is not a ship folder name").arg(ship.folder));
    const QString target = QDir(data).filePath(ship.folder);
    if (QFileInfo::exists(target))
        return writeError(target, QStringLiteral("the ship folder exists already"));
    if (!QDir().mkpath(data))
        return writeError(data, QStringLiteral("the folder cannot be created"));

    QTemporaryDir staging(QDir(data).filePath(QStringLiteral(".sampleship-XXXXXX")));
    if (!staging.isValid())
        return writeError(data, staging.errorString());
    if (auto s = writeShipFiles(staging.path(), ship); !s)
        return s;
    QFile::setPermissions(staging.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                              QFile::ExeOther);
    // The rename does not replace a folder that appeared in the meantime.
    if (!QDir().rename(staging.path(), target))
        return writeError(target, QStringLiteral("the ship folder cannot be put in place"));
    return Status::success();
}

Status writeSampleShip(const QString& dataRoot, const QString& name)
{
    const auto ship = sampleShip(name);
    if (!ship)
        return Status::failure(QStringLiteral("There is no sample ship named \"%1\"").arg(name));
    return installShip(dataRoot, *ship);
}

Result<InstallReport> writeSampleShips(const QString& dataRoot)
{
    InstallReport report;
    const QDir data(QDir(dataRoot).filePath(QStringLiteral("Data")));
    for (const QString& name : sampleShipNames()) {
        if (QFileInfo::exists(data.filePath(name))) {
            report.kept.append(name);
            continue;
        }
        if (auto s = writeSampleShip(dataRoot, name); !s)
            return Result<InstallReport>::failure(s.error());
        report.written.append(name);
    }
    return Result<InstallReport>::success(report);
}

} // namespace sampleships
