#pragma once

// A trim printout with made-up figures, for the workbook tests.

#include "core/trim/TrimWorkbook.h"

#include <QDateTime>

namespace trimfixture {

inline QDateTime printDate()
{
    return QDateTime(QDate(2024, 3, 14), QTime(6, 30));
}

// `rows` loading-table rows (cargo tanks, then ballast) and `groups` groups.
inline trim::TrimPrintout printout(int rows = 5, int groups = 3)
{
    trim::TrimPrintout p;
    p.shipName = QStringLiteral("M/T Nordic Tern");
    p.voyageName = QStringLiteral("Voyage 12");
    p.printed = printDate();
    p.density = QStringLiteral("1.025");
    for (int i = 0; i < rows; ++i) {
        const bool cargo = i < rows / 2;
        p.rows.append({QStringLiteral("Tank %1").arg(i + 1),
                       cargo ? QStringLiteral("Methanol") : QStringLiteral("Ballast"),
                       QStringLiteral("%1.5").arg(100 + i),
                       cargo ? QStringLiteral("0.7913") : QStringLiteral("1.025"),
                       QStringLiteral("%1.0").arg(80 + i), true});
    }
    trim::Condition c;
    c.deplacement = {10000.0, 2345.6};
    c.totalcargo = {2345.6};
    c.LCB = 60.123;
    c.LCF = 58.5;
    c.LCG = 59.62;
    c.DRAFT = 7.0;
    c.deltaTrim = 25.0;
    c.Tv = 6.875;
    c.Ta = 7.125;
    c.phi = -1.2;
    c.restsummer = 8123.4;
    c.restwinter = 7923.4;
    p.results = trim::resultLines(c);
    for (int k = 0; k < groups; ++k)
        p.groups.append({QStringLiteral("Group %1").arg(k + 1), QStringLiteral("%1.0").arg(10 * (k + 1))});
    return p;
}

} // namespace trimfixture
