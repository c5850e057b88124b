// The cargo history and experience factor windows as the main window reaches
// them: menu actions, the tank tooltips after a history change, and the B/L
// figure recorded from the product table.
#include "AppFixture.h"
#include "Forms.h"
#include "VoyageFixtures.h"
#include "core/experience/ExperienceStore.h"
#include "gui/app/Stowageprog.h"
#include "gui/experience/Experience.h"
#include "gui/history/History.h"

#include <QtTest>

using namespace voyagefixtures;

// Drives the main window through its menu actions and buttons and checks what the cargo history
// and the experience table keep from a voyage. Both tests start a fresh application on one sample
// ship, put a stowed product straight into the shared state and call painterI() so that the window
// shows it. Questions are answered from f.answers, which has to be filled before the click that
// raises them; the titles then show which questions came.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(icons); }

    void historyFeedsTheTooltips()
    {
        AppFixture f;
        Application& app = startWith(f, {alphaShip()});
        app.state().table = {stowedProduct(QStringLiteral("Gasoil"), {"2P"}, {1455.0})};
        app.stuw()->painterI();
        QCOMPARE(GridView(app.stuw()).cell(QStringLiteral("2P"))->toolTip(), QString());

        StowageForm(app.stuw()).actionCargo_History->trigger();
        QVERIFY(app.his()->isVisible());
        f.answers = {true};
        child<QPushButton>(app.his(), QStringLiteral("addpushButton"))->click();
        QCOMPARE(f.titles(), QStringList{QStringLiteral("Cargo History - Save")});
        QCOMPARE(GridView(app.stuw()).cell(QStringLiteral("2P"))->toolTip(),
                 QStringLiteral("Last 3 Cargoes: \nGasoil"));
        // A free tank gets the heading as well, with nothing after the line break, so an empty
        // history differs from the empty tooltip seen before the save.
        QCOMPARE(GridView(app.stuw()).cell(QStringLiteral("2S"))->toolTip(),
                 QStringLiteral("Last 3 Cargoes: \n"));

        // "End" closes the history window before the exit question.
        f.answers = {false};
        StowageForm(app.stuw()).actionEnd->trigger();
        QVERIFY(!app.his()->isVisible());
        QCOMPARE(f.titles().last(), QStringLiteral("Brinewell - Exit"));
    }

    void blFigureIsRecorded()
    {
        AppFixture f;
        Application& app = startWith(f, {alphaShip()});
        app.state().table = {stowedProduct(QStringLiteral("Gasoil"), {"2P", "2S"}, {1455.0, 1649.0})};
        app.stuw()->painterI();
        select(app, 0);
        StowageForm ui(app.stuw());
        QCOMPARE(ui.fnlineEdit->text(), QString());
        ui.bllineEdit->setText(QStringLiteral("2548.5"));
        f.answers = {true, true}; // update the product, then record it
        ui.savepushButton->click();
        QCOMPARE(f.titles(), (QStringList{QStringLiteral("Brinewell - Update"),
                                          QStringLiteral("Experience Factor - Save to Table")}));
        QCOMPARE(app.state().table.at(0).bl, QStringLiteral("2548.5"));
        // No F/N number was entered, so the save puts the text Null into both the row and the
        // field, which was empty before.
        QCOMPARE(app.state().table.at(0).fn_nr, QStringLiteral("Null"));
        QCOMPARE(ui.fnlineEdit->text(), QStringLiteral("Null"));

        // Reads the database through a store of its own, which proves that the record reached the
        // file of ship Alpha and not just the window.
        const auto records =
            experience::ExperienceStore(
                app.paths().shipFile(QStringLiteral("Alpha"), QStringLiteral("Experience.db")))
                .load();
        QVERIFY2(records.ok(), qPrintable(records.error()));
        QCOMPARE(records->size(), 1);

        StowageForm(app.stuw()).actionExperience_Factor->trigger();
        QVERIFY(app.exp()->isVisible());
        QCOMPARE(child<QTableWidget>(app.exp(), QStringLiteral("tableWidget"))->rowCount(), 1);
    }
};

QTEST_MAIN(TestRecords)
#include "tst_records.moc"
