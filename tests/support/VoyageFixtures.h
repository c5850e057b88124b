#pragma once

// Ships, products and window actions shared by the tests of the main window.
#include "AppFixture.h"
#include "Forms.h"
#include "SampleShips.h"
#include "VoyageData.h"
#include "core/voyage/ProductRow.h"
#include "gui/app/Stowageprog.h"

#include <QtTest>
#include <optional>

namespace voyagefixtures {

// Installs the ship under the data root; fails the test when it cannot.
inline void install(const QString& root, const sampleships::Ship& ship)
{
    const auto status = sampleships::installShip(root, ship);
    QVERIFY2(status.ok(), qPrintable(status.error()));
}

// The application over the fixture's data root holding the given ships, with
// the prompts of starting up forgotten.
inline Application& startWith(AppFixture& f, const QList<sampleships::Ship>& ships)
{
    for (const sampleships::Ship& ship : ships) {
        const auto status = sampleships::installShip(f.root(), ship);
        if (!status.ok())
            qFatal("%s", qPrintable(status.error()));
    }
    Application& app = f.start();
    app.prompter().clearHistory();
    return app;
}

// Shows the product table's row as the selected one, even when the scroll
// bar's value did not change.
inline void select(Application& app, int row)
{
    StowageForm(app.stuw()).verticalScrollBar->setValue(row);
    app.stuw()->setItem1(row);
}

// A real mouse click on a tank cell.
inline void click(Application& app, const QString& tank)
{
    QTextEdit* cell = GridView(app.stuw()).cell(tank);
    QVERIFY2(cell, qPrintable(tank));
    QTest::mouseClick(cell->viewport(), Qt::LeftButton);
}

// The product table's text at the cell; empty where the cell has no item.
inline QString cellText(const Application& app, int row, int column)
{
    const QTableWidgetItem* item = StowageForm(app.stuw()).tableWidget->item(row, column);
    return item ? item->text() : QString();
}

} // namespace voyagefixtures
