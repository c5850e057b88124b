#pragma once

#include "core/voyage/ProductRow.h"

#include <QString>
#include <QStringList>

// The voyage as it was when last started, loaded or saved. The voyage on
// screen has unsaved changes when its table or port rotation differs from it:
// an edit undone by hand counts as no change, and no operation has to
// remember to say that it changed something.
class VoyageBaseline
{
public:
    void mark(const VoyageTable& table, const QStringList& rotation)
    {
        m_table = table;
        m_rotation = rotation;
    }

    bool differs(const VoyageTable& table, const QStringList& rotation) const
    {
        return table != m_table || rotation != m_rotation;
    }

private:
    VoyageTable m_table;
    QStringList m_rotation;
};

// The main window's title: "<ship> — <voyage>[*] — Brinewell", leaving out a
// part that is empty; "[*]" is where the window shows its unsaved mark.
inline QString voyageWindowTitle(const QString& ship, const QString& voyage)
{
    QStringList parts;
    if (!ship.isEmpty())
        parts << ship;
    if (!voyage.isEmpty())
        parts << voyage;
    if (parts.isEmpty())
        return QStringLiteral("Brinewell[*]");
    parts.last() += QStringLiteral("[*]");
    parts << QStringLiteral("Brinewell");
    return parts.join(QStringLiteral(" \u2014 "));
}
