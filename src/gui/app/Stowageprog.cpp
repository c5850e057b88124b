#include "gui/app/Stowageprog.h"

#include "common/Failure.h"
#include "common/Version.h"
#include "core/history/LastCargoes.h"
#include "core/planning/GridModel.h"
#include "core/reports/StowagePlan.h"
#include "gui/app/Services.h"
#include "gui/common/Prompter.h"
#include "gui/common/RichText.h"
#include "gui/planning/ProductTable.h"
#include "gui/planning/SearchController.h"
#include "gui/planning/TankGrid.h"
#include "gui/planning/VoyageFiles.h"
#include "gui/resources/Pictures.h"
#include "ui_Stowage.h"

#include <QCloseEvent>
#include <QSysInfo>
#include <sqlite3.h>

Stowageprog::Stowageprog(VoyageState& state, GridModel& grid, const DataRoot& paths, Prompter& prompter,
                         Services& services, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_paths(paths), m_prompter(prompter), m_services(services),
      m_ui(std::make_unique<Ui::Stowage>()),
      m_planner(
          state, grid,
          [this](const Question& q) {
              const QString text = richtext::fromPlain(q.text);
              return q.critical ? m_prompter.askCritical(this, q.title, text)
                                : m_prompter.ask(this, q.title, text);
          },
          [this] { return m_services.drawColour(); },
          [this](const QString& ship) {
              return history::lastCargoesTips(m_paths.shipFile(ship, QStringLiteral("History.db")));
          }),
      m_files(std::make_unique<VoyageFiles>(paths, prompter, [this] { return currentShip(); }))
{
    m_ui->setupUi(this);
    pictures::apply(this);
    Ui::Stowage& ui = *m_ui;
    m_grid = new TankGrid(grid, ui.gridLayout_2, this);

    ProductTable::Widgets widgets;
    widgets.table = ui.tableWidget;
    widgets.selector = ui.verticalScrollBar;
    widgets.details = {ui.productlineEdit, ui.tonlineEdit, ui.actuallineEdit, ui.minlineEdit,
                       ui.slacklineEdit,   ui.donlineEdit, ui.loadlineEdit,   ui.dischlineEdit,
                       ui.templineEdit,    ui.imolineEdit, ui.unlineEdit,     ui.marpollineEdit,
                       ui.vapourlineEdit,  ui.maclineEdit, ui.sollineEdit,    ui.clauselineEdit,
                       ui.fnlineEdit,      ui.bllineEdit,  ui.imonrlineEdit};
    widgets.fill = ui.voldoubleSpinBox;
    widgets.slackMode = ui.slackcheckBox;
    widgets.notInMode = ui.doncheckBox;
    m_table = new ProductTable(widgets, this);
    m_search = new SearchController(ui.oktoolButton, ui.plustoolButton, ui.mintoolButton, *m_grid, this);

    connectSignals();

    if (const Status created = m_paths.createFolders(); !created)
        throw BrinewellError(created.error());

    ui.shipcomboBox->addItems(m_paths.ships());
    create();
}

Stowageprog::~Stowageprog() = default;

QString Stowageprog::currentShip() const
{
    return m_ui->shipcomboBox->currentText();
}

void Stowageprog::connectSignals()
{
    using failure::guarded;
    Ui::Stowage& ui = *m_ui;
    connect(ui.verticalScrollBar, &QScrollBar::valueChanged, this,
            guarded("setItem1", [this](int value) { setItem1(value); }));
    connect(ui.tableWidget, &QTableWidget::clicked, this,
            guarded("setItem2", [this](const QModelIndex& index) { setItem2(index); }));
    connect(ui.savepushButton, &QPushButton::clicked, this, guarded("save", [this] { save(); }));
    connect(m_search, &SearchController::startRequested, this,
            guarded("startsearch", [this] { startsearch(); }));
    connect(m_search, &SearchController::stopRequested, this,
            guarded("stopsearch", [this] { stopsearch(); }));
    connect(ui.plustoolButton, &QToolButton::clicked, this, guarded("plussearch", [this] { plussearch(); }));
    connect(ui.mintoolButton, &QToolButton::clicked, this, guarded("minsearch", [this] { minsearch(); }));
    connect(ui.shipcomboBox, qOverload<int>(&QComboBox::activated), this,
            guarded("changeship", [this](int) { changeship(); }));
    connect(ui.voldoubleSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            guarded("updatetable", [this](double) { updatetable(); }));
    connect(m_grid, &TankGrid::clicked, this,
            guarded("handle_click", [this](const QString& name) { handle_click(name); }));

    connect(ui.actionNew_Voyage, &QAction::triggered, this, guarded("new_file", [this] { new_file(); }));
    connect(ui.actionRemove_Product, &QAction::triggered, this,
            guarded("deleteCargo", [this] { deleteCargo(); }));
    connect(ui.actionAbout, &QAction::triggered, this, guarded("about", [this] { about(); }));
    connect(ui.actionPrint_Voyage, &QAction::triggered, this,
            guarded("printVoyage", [this] { printVoyage(); }));

    // Actions that other windows answer.
    connect(ui.actionProduct_Details, &QAction::triggered, this, &Stowageprog::productDetailsRequested);
    connect(ui.actionLoading_Voyage, &QAction::triggered, this, &Stowageprog::loadRequested);
    connect(ui.actionSaving_Voyage, &QAction::triggered, this, &Stowageprog::saveRequested);
    connect(ui.actionDelete_Voyage, &QAction::triggered, this, &Stowageprog::deleteRequested);
    connect(ui.actionRotation, &QAction::triggered, this, &Stowageprog::rotationRequested);
    connect(ui.actionDraft_Calculation, &QAction::triggered, this, &Stowageprog::draftCalculationRequested);
    connect(ui.actionExperience_Factor, &QAction::triggered, this, &Stowageprog::experienceFactorRequested);
    connect(ui.actionCargo_History, &QAction::triggered, this, &Stowageprog::cargoHistoryRequested);
    connect(ui.actionEnd, &QAction::triggered, this, &Stowageprog::endRequested);
}

void Stowageprog::showSelected()
{
    const PlanInputs in = inputs();
    apply(m_planner.showSelected(std::min(in.selector, in.selectorMaximum)));
}

PlanInputs Stowageprog::inputs() const
{
    PlanInputs in = m_table->inputs();
    in.ship = currentShip();
    return in;
}

void Stowageprog::apply(const PlanOutcome& outcome)
{
    for (const PlanChange& c : outcome.changes) {
        if (m_table->apply(c))
            continue;
        if (const auto* notice = std::get_if<change::Notice>(&c))
            m_prompter.inform(this, notice->title, richtext::fromPlain(notice->text));
        else if (std::holds_alternative<change::Beep>(c))
            m_services.beep();
        else if (const auto* record = std::get_if<change::RecordExperience>(&c))
            emit blFigureChanged(record->row);
        else if (std::holds_alternative<change::StopSearch>(c))
            stopsearch();
    }
}

// ---- Shell -------------------------------------------------------------------

void Stowageprog::changeship()
{
    if (!m_prompter.ask(this, QStringLiteral("Brinewell - Change Selected Ship"),
                        QStringLiteral("<p>Change the selected Ship?<p>"))) {
        // The grid and the voyage still belong to the ship shown before; so
        // must the list, or every file would be looked for in the wrong folder.
        const int previous = m_ui->shipcomboBox->findText(m_shownShip);
        if (previous >= 0)
            m_ui->shipcomboBox->setCurrentIndex(previous);
        return;
    }
    // A running search holds the previous ship's combinations: end it first.
    if (m_search->searching())
        stopsearch();
    bool discard = true;
    if (!m_state.table.isEmpty()) {
        discard = m_prompter.askDestructive(this, QStringLiteral("Brinewell - Product Table"),
                                            QStringLiteral("<p>Clear the products in the Product table?<p>"));
    }
    if (discard)
        deletelater1();
    else
        deletelater2();
}

void Stowageprog::deletelater1()
{
    m_planner.forgetShip();
    m_ui->tableWidget->setRowCount(0);
    create();
    new_file();
}

void Stowageprog::deletelater2()
{
    m_planner.forgetShip();
    m_planner.clearStowageOfAll();
    m_ui->tableWidget->setRowCount(0);
    create();
    painterIII();
    showSelected();
}

void Stowageprog::about()
{
    const QString version = QStringLiteral(BRINEWELL_VERSION);
    const QString text =
        QStringLiteral("<p><b>Brinewell</b> v %1</p>"
                       "<p>Brinewell stowage planning for tankers</p>"
                       "<p>This application can help you with youre stowage\npreparations on tankers.</p>"
                       "<p>%1 - Qt %2 - SQLite %3 on %4</p>")
            .arg(version, QString::fromLatin1(qVersion()), QString::fromLatin1(sqlite3_libversion()),
                 QSysInfo::prettyProductName());
    m_prompter.inform(this, QStringLiteral("About Brinewell"), text);
}

void Stowageprog::closeEvent(QCloseEvent* event)
{
    bool quit = false;
    failure::guard("closeEvent", [&] {
        quit = m_prompter.ask(this, QStringLiteral("Brinewell - Exit"),
                              QStringLiteral("<p>Do You Realy Wan't to Quit Brinewell?<p>"));
    });
    if (!quit) {
        event->ignore();
        return;
    }
    emit exitConfirmed();
    event->accept();
}

// ---- Forwarders --------------------------------------------------------------

void Stowageprog::create()
{
    m_shownShip = currentShip();
    apply(m_planner.create(m_shownShip, m_paths));
}

void Stowageprog::toolTip()
{
    m_planner.toolTip(currentShip());
}

void Stowageprog::setData()
{
    apply(m_planner.setData());
}

void Stowageprog::painterI()
{
    apply(m_planner.painterI());
}

void Stowageprog::painterII()
{
    apply(m_planner.painterII(inputs()));
}

void Stowageprog::painterIII()
{
    apply(m_planner.painterIII());
}

void Stowageprog::updatetable()
{
    apply(m_planner.updatetable(inputs()));
}

void Stowageprog::addItem(const ProductEntry& entry)
{
    apply(m_planner.addItem(entry, inputs()));
}

void Stowageprog::setItem1(int row)
{
    apply(m_planner.setItem1(row));
}

void Stowageprog::setItem2(const QModelIndex& index)
{
    apply(m_planner.setItem2(index.row(), inputs()));
}

void Stowageprog::save()
{
    apply(m_planner.save(inputs()));
}

void Stowageprog::deleteCargo()
{
    apply(m_planner.deleteCargo(inputs()));
}

void Stowageprog::new_file()
{
    apply(m_planner.new_file());
}

void Stowageprog::handle_click(const QString& name)
{
    apply(m_planner.handle_click(name, inputs()));
}

void Stowageprog::startsearch()
{
    if (m_search->searching())
        return;
    bool allowed = false;
    apply(m_planner.startsearch(inputs(), &allowed));
    if (!allowed)
        return;
    try {
        m_search->start(m_paths.shipFile(currentShip(), QStringLiteral("Combinations.db")), m_state.search);
    } catch (const BrinewellError& e) {
        // The combinations are opened before anything changes: the window
        // stays as it was.
        m_prompter.inform(this, QStringLiteral("Brinewell - Search"),
                          QStringLiteral("<p>The search cannot start: %1.<p><p>Please check the Combinations "
                                         "of this Vessel.<p>")
                              .arg(QString::fromUtf8(e.what()).toHtmlEscaped()));
    }
}

void Stowageprog::stopsearch()
{
    m_search->stop();
    m_planner.stopsearch();
}

void Stowageprog::plussearch()
{
    if (m_search->searching())
        apply(m_planner.plussearch(m_search->session(), inputs()));
}

void Stowageprog::minsearch()
{
    if (m_search->searching())
        apply(m_planner.minsearch(m_search->session(), inputs()));
}

bool Stowageprog::open_file(const QString& name)
{
    std::optional<VoyageTable> table = m_files->read(name);
    if (!table)
        return false;
    new_file();
    m_state.table = std::move(*table);
    m_state.savename = name;
    painterI();
    showSelected();
    return true;
}

bool Stowageprog::save_file(const QString& name)
{
    if (!m_files->write(name, m_state.table))
        return false;
    m_state.savename = name;
    return true;
}

bool Stowageprog::delete_file(const QString& name)
{
    return m_files->remove(name);
}

void Stowageprog::setRotation(const QString& text)
{
    m_state.rotation = QStringList{text};
}

void Stowageprog::printVoyage()
{
    const QString title = QStringLiteral("Brinewell - Print Voyage");
    if (!m_prompter.ask(
            this, title,
            QStringLiteral("<p>Did you perform the Trim Calculations for the correct data? This is "
                           "necessary to create a proper Stowage Plan.<p>")))
        return;
    const Result<QString> written =
        reports::printStowagePlan(m_paths, currentShip(), m_planner.grid(), m_state,
                                  m_ui->voldoubleSpinBox->value(), QDateTime::currentDateTime());
    if (!written) {
        m_prompter.inform(this, title,
                          QStringLiteral("<p>The Stowage Plan was not printed.<p><p>") +
                              written.error().toHtmlEscaped() + QStringLiteral("<p>"));
        return;
    }
    m_services.openFile(*written);
}
