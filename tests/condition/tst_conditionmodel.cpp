// The condition model without a window: building the loading table once,
// its edits, and the evaluation of a stowage that is not the voyage's,
// checked against what the trim window shows for that stowage.

#include "SampleShips.h"
#include "StrictPrompts.h"
#include "common/DataRoot.h"
#include "common/NumberText.h"
#include "core/condition/ConditionModel.h"
#include "core/shipdata/Tankdata.h"
#include "core/voyage/VoyageState.h"
#include "gui/common/Prompter.h"
#include "gui/trim/Trim.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QString Ship = sampleships::kChemicalTanker;

ProductRow product(const QString& name, const QString& density, const QStringList& tanks,
                   const QList<double>& volumes, const QString& slack = QStringLiteral("0"),
                   const QStringList& slackTanks = {})
{
    ProductRow p;
    p.product = name;
    p.actual_density = density;
    p.tanks = tanks;
    p.tank_volumes = volumes;
    p.slack = slack;
    p.slack_tanks = slackTanks;
    return p;
}

int rowOf(const condition::ConditionModel& model, const QString& name)
{
    for (int r = 0; r < model.rowCount(); ++r) {
        if (model.input().rows.at(r).name == name)
            return r;
    }
    return -1;
}

} // namespace

class TestConditionModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DataRoot> m_paths;
    QStringList m_cargoTanks;
    QList<shipdata::TankdataRow> m_tankdata;

    // The n-th cargo tank and half its 100 % volume.
    QString tank(int n) const { return m_cargoTanks.at(n); }
    double half(int n) const
    {
        for (const shipdata::TankdataRow& row : m_tankdata) {
            if (row.name == tank(n))
                return numtext::round(0.5 * std::get<double>(row.hundred), 1);
        }
        return 0;
    }

private slots:
    void initTestCase()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QString root = m_dir->path() + QStringLiteral("/Brinewell");
        m_paths = std::make_unique<DataRoot>(root);
        QVERIFY(m_paths->createFolders().ok());
        QVERIFY(sampleships::writeSampleShip(root, Ship).ok());
        const QString tankdata = m_paths->shipFile(Ship, QStringLiteral("Tankdata.db"));
        m_cargoTanks = *shipdata::readCargoTankNames(tankdata);
        m_tankdata = *shipdata::readTankdataRows(tankdata);
        QVERIFY(m_cargoTanks.size() > 6);
    }

    // "What if": a stowage evaluated through the model alone gives the
    // drafts, trim, list and free deadweight the trim window shows when the
    // voyage is stowed like that, with the same ballast.
    void hypotheticalStowageMatchesTheTrimWindow()
    {
        const VoyageTable planned{
            product("Xylene", "0.8612", {tank(0), tank(3)}, {half(0), half(3)}),
            product("MEG", "1.1132", {tank(1), tank(5)}, {half(1), half(5)}, "25.0", {tank(5)})};

        // The window's loading table for an empty voyage, with some ballast.
        VoyageState state;
        state.tanks1 = m_cargoTanks;
        Prompter prompter;
        StrictPrompts script;
        script.install(prompter);
        condition::ConditionModel model;
        Trim window(
            state, model, *m_paths, prompter, [] { return Ship; }, [](const QString&) {});
        window.setTanks();
        QVERIFY(model.isBuiltFor(Ship));
        const int ballast = model.cargoRows(); // the first ballast row
        model.setFull(ballast);
        QVERIFY(model.isComplete());

        // The stowage as the planner would hand it over (slack already taken out).
        condition::Stowage stowage;
        stowage.insert(tank(0), {"Xylene", half(0), "0.8612"});
        stowage.insert(tank(3), {"Xylene", half(3), "0.8612"});
        stowage.insert(tank(1), {"MEG", half(1), "1.1132"});
        stowage.insert(tank(5), {"MEG", numtext::round(half(5) - 25.0, 1), "1.1132"});
        const trim::CalcOutput what = model.evaluate(stowage);
        QVERIFY(what.condition);
        const trim::CalcOutput alone = condition::evaluate(model.input(), stowage);
        QCOMPARE(alone.condition->Ta, what.condition->Ta);
        // The model itself is untouched.
        QCOMPARE(model.input().rows.at(0).volume, QStringLiteral("0.0"));

        // The same voyage stowed and shown by the window.
        state.table = planned;
        window.setTanks();
        model.setFull(ballast);
        QVERIFY(state.condition);
        const trim::Condition& shown = *state.condition;
        const trim::Condition& c = *what.condition;
        QCOMPARE(c.displacement, shown.displacement);
        QCOMPARE(c.Ta, shown.Ta);
        QCOMPARE(c.Tv, shown.Tv);
        QCOMPARE(c.deltaTrim, shown.deltaTrim);
        QCOMPARE(c.phi, shown.phi);
        QCOMPARE(c.restsummer, shown.restsummer);
        QCOMPARE(c.restwinter, shown.restwinter);
        VERIFY_PROMPTS(script);
    }

    // The ship's files are read when the table is built, not at each edit.
    void shipFilesAreReadOnce()
    {
        condition::ConditionModel model;
        QSignalSpy calculated(&model, &condition::ConditionModel::calculated);
        const auto built = model.build(*m_paths, Ship, {}, static_cast<int>(m_cargoTanks.size()), 1.025);
        QCOMPARE(int(built.failure), int(condition::ConditionModel::BuildFailure::None));
        model.recalculate();
        QCOMPARE(calculated.size(), 1);
        const QString carene = m_paths->shipFile(Ship, QStringLiteral("Carene.db"));
        const QString moved = carene + QStringLiteral(".away");
        QVERIFY(QFile::rename(carene, moved));
        const int ballast = model.cargoRows();
        model.setFull(ballast);
        QVERIFY(QFile::rename(moved, carene));
        QCOMPARE(calculated.size(), 2);
        QVERIFY(model.isComplete());
        QVERIFY(model.shipFilesError().isEmpty());
    }

    void volumeEdits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("edit");
        QTest::newRow("a volume") << "12.5" << int(condition::VolumeEdit::Taken);
        QTest::newRow("empty") << "0" << int(condition::VolumeEdit::Taken);
        QTest::newRow("a comma") << "12,5" << int(condition::VolumeEdit::NotAVolume);
        QTest::newRow("negative") << "-1.0" << int(condition::VolumeEdit::NotAVolume);
        QTest::newRow("above 100 %") << "99999.0" << int(condition::VolumeEdit::AboveFull);
    }
    void volumeEdits()
    {
        QFETCH(QString, typed);
        QFETCH(int, edit);
        condition::ConditionModel model;
        model.build(*m_paths, Ship, {}, static_cast<int>(m_cargoTanks.size()), 1.025);
        model.recalculate();
        const int ballast = model.cargoRows();
        QSignalSpy calculated(&model, &condition::ConditionModel::calculated);
        QCOMPARE(int(model.setVolume(ballast, typed)), edit);
        const bool taken = edit == int(condition::VolumeEdit::Taken);
        QCOMPARE(model.input().rows.at(ballast).volume, taken ? typed : QStringLiteral("0.0"));
        QCOMPARE(calculated.size(), taken ? 1 : 0);
        // Cargo tanks take their volumes from the voyage only.
        QCOMPARE(int(model.setVolume(0, QStringLiteral("1.0"))), int(condition::VolumeEdit::NotEditable));
    }

    // A product with slack and no slack tank gives it up from its last tank.
    void slackWithoutSlackTank()
    {
        const VoyageTable voyage{product("Gasoil", "0.85", {tank(0), tank(2)}, {half(0), half(2)}, "40.0")};
        condition::ConditionModel model;
        const auto built = model.build(*m_paths, Ship, voyage, static_cast<int>(m_cargoTanks.size()), 1.025);
        QCOMPARE(built.slackFromLastTank.size(), 1);
        QCOMPARE(built.slackFromLastTank.first().tank, tank(2));
        QCOMPARE(built.slackFromLastTank.first().slack, 40.0);
        QCOMPARE(model.input().rows.at(rowOf(model, tank(0))).volume, numtext::fromDouble(half(0)));
        QCOMPARE(model.input().rows.at(rowOf(model, tank(2))).volume,
                 numtext::fromDouble(numtext::round(half(2) - 40.0, 1)));
    }

    void loadInputForThePlanner()
    {
        const auto input = condition::loadInput(*m_paths, Ship, {});
        QVERIFY2(input, qPrintable(input.error()));
        QCOMPARE(input->cargoTankCount, static_cast<int>(m_cargoTanks.size()));
        QVERIFY(trim::calculate(*input).condition);
        const auto missing = condition::loadInput(*m_paths, QStringLiteral("No Such Ship"), {});
        QVERIFY(!missing);
    }
};

QTEST_MAIN(TestConditionModel)
#include "tst_conditionmodel.moc"
