#include "app/Stowageprog.h"

#include "app/Application.h"
#include "common/Failure.h"
#include "common/Version.h"
#include "planning/AlignDelegate.h"
#include "planning/TankGrid.h"
#include "ui_Stowage.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QSysInfo>
#include <QTableWidgetItem>
#include <sqlite3.h>

namespace {

const QString HeaderStyle =
    QStringLiteral("::section{Background-color:rgb(27, 198, 244);border-radius:140px;}");

} // namespace

Stowageprog::Stowageprog(Application& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_ui(std::make_unique<Ui::Stowage>())
{
    m_ui->setupUi(this);
    m_grid = new TankGrid(m_ui->gridLayout_2, this);

    // Product table: eight columns, centred cells, accent header.
    QTableWidget* table = m_ui->tableWidget;
    table->setColumnCount(8);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Product Name"), QStringLiteral("Ton \n mT"), QStringLiteral("Volume \n m\u1D4C"),
         QStringLiteral("Offered Ton \n mT"), QStringLiteral("Offered m\u1D4C \n m\u1D4C"),
         QStringLiteral("Slack \n m\u1D4C"), QStringLiteral("Load Port"), QStringLiteral("Disch.Port")});
    table->horizontalHeader()->setStyleSheet(HeaderStyle);
    const int widths[] = {250, 70, 70, 70, 70, 50, 90, 90};
    for (int c = 0; c < 8; ++c)
        table->setColumnWidth(c, widths[c]);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setItemDelegate(new AlignDelegate(table));

    connectSignals();

    m_ui->plustoolButton->setEnabled(false);
    m_ui->mintoolButton->setEnabled(false);

    if (const Status created = m_app.paths().createFolders(); !created)
        throw BrinewellError(created.error());

    m_ui->shipcomboBox->addItems(m_app.paths().ships());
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
    connect(m_ui->verticalScrollBar, &QScrollBar::valueChanged, this,
            guarded("setItem1", [this](int value) { setItem1(value); }));
    connect(m_ui->tableWidget, &QTableWidget::clicked, this,
            guarded("setItem2", [this](const QModelIndex& index) { setItem2(index); }));
    connect(m_ui->savepushButton, &QPushButton::clicked, this, guarded("save", [this] { save(); }));
    connect(m_ui->oktoolButton, &QToolButton::clicked, this,
            guarded("startsearch", [this] { startsearch(); }));
    connect(m_ui->plustoolButton, &QToolButton::clicked, this,
            guarded("plussearch", [this] { plussearch(); }));
    connect(m_ui->mintoolButton, &QToolButton::clicked, this, guarded("minsearch", [this] { minsearch(); }));
    connect(m_ui->shipcomboBox, qOverload<int>(&QComboBox::activated), this,
            guarded("changeship", [this](int) { changeship(); }));
    connect(m_ui->voldoubleSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            guarded("updatetable", [this](double) { updatetable(); }));
    connect(m_grid, &TankGrid::clicked, this,
            guarded("handle_click", [this](const QString& name) { handle_click(name); }));

    connect(m_ui->actionNew_Voyage, &QAction::triggered, this, guarded("new_file", [this] { new_file(); }));
    connect(m_ui->actionRemove_Product, &QAction::triggered, this,
            guarded("deleteCargo", [this] { deleteCargo(); }));
    connect(m_ui->actionAbout, &QAction::triggered, this, guarded("about", [this] { about(); }));
}

void Stowageprog::changeship()
{
    Prompter& prompter = m_app.prompter();
    if (!prompter.ask(this, QStringLiteral("Brinewell - Change Selected Ship"),
                      QStringLiteral("<p>Change the selected Ship?<p>"))) {
        // The grid and the voyage still belong to the ship shown before; so
        // must the list, or every file would be looked for in the wrong folder.
        const int previous = m_ui->shipcomboBox->findText(m_shownShip);
        if (previous >= 0)
            m_ui->shipcomboBox->setCurrentIndex(previous);
        return;
    }
    // A running search holds the previous ship's combinations: end it first.
    if (searching())
        stopsearch();
    bool discard = true;
    if (!m_app.state().table.isEmpty()) {
        discard = prompter.ask(this, QStringLiteral("Brinewell - Product Table"),
                               QStringLiteral("<p>Clear the products in the Product table?<p>"));
    }
    if (discard)
        deletelater1();
    else
        deletelater2();
}

void Stowageprog::deletelater1()
{
    VoyageState& state = m_app.state();
    state.rotation.clear();
    state.savename.clear();
    state.clearTankLists();
    state.resetTrimResults();
    m_grid->clear();
    m_ui->tableWidget->setRowCount(0);
    create();
    new_file();
}

void Stowageprog::deletelater2()
{
    VoyageState& state = m_app.state();
    state.rotation.clear();
    state.savename.clear();
    state.clearTankLists();
    for (ProductRow& row : state.table) {
        row.tank_volumes.clear();
        row.tanks.clear();
        row.slack_tanks.clear();
        row.not_in_tanks.clear();
        row.slack.clear();
    }
    state.resetTrimResults();
    m_grid->clear();
    m_ui->tableWidget->setRowCount(0);
    create();
    painterIII();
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
    m_app.prompter().inform(this, QStringLiteral("About Brinewell"), text);
}

void Stowageprog::closeEvent(QCloseEvent* event)
{
    bool quit = false;
    failure::guard("closeEvent", [&] {
        quit = m_app.prompter().ask(this, QStringLiteral("Brinewell - Exit"),
                                    QStringLiteral("<p>Do You Realy Wan't to Quit Brinewell?<p>"));
    });
    if (!quit) {
        event->ignore();
        return;
    }
    m_app.closeSecondaryWindows();
    event->accept();
}

void Stowageprog::setCell(int row, int column, const QString& text)
{
    QTableWidget* table = m_ui->tableWidget;
    if (row < 0 || row >= table->rowCount())
        return; // products beyond the table's rows have no row of their own
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setText(text);
}

void Stowageprog::setNameCell(int row, const ProductRow& product)
{
    setCell(row, 0, product.product);
    if (QTableWidgetItem* item = m_ui->tableWidget->item(row, 0); item && product.colour) {
        const Colour& c = *product.colour;
        item->setBackground(QColor(c[0], c[1], c[2]));
    }
}

void Stowageprog::writeProductColumns(int row, const ProductRow& product)
{
    setNameCell(row, product);
    setCell(row, 1, fieldText(product.tons));
    setCell(row, 2, fieldText(product.volume));
    setCell(row, 6, product.load_port);
    setCell(row, 7, product.disch_port);
}

void Stowageprog::ensureColour(ProductRow& row)
{
    if (!row.colour)
        row.colour = m_app.drawColour();
}

std::optional<int> Stowageprog::selectedProduct(const QString& title)
{
    const VoyageTable& table = m_app.state().table;
    if (table.isEmpty() || m_ui->tableWidget->currentRow() >= table.size() ||
        m_ui->productlineEdit->text().isEmpty()) {
        m_app.prompter().inform(this, title,
                                QStringLiteral("<p>Please select a Product in the Product Table<p>"));
        return std::nullopt;
    }
    const int row = m_ui->verticalScrollBar->value();
    if (row < 0 || row >= table.size())
        return std::nullopt;
    return row;
}

void Stowageprog::clearCargoDetails()
{
    for (QLineEdit* edit :
         {m_ui->productlineEdit, m_ui->tonlineEdit, m_ui->actuallineEdit, m_ui->minlineEdit,
          m_ui->slacklineEdit, m_ui->donlineEdit, m_ui->loadlineEdit, m_ui->dischlineEdit, m_ui->imolineEdit,
          m_ui->unlineEdit, m_ui->marpollineEdit, m_ui->vapourlineEdit, m_ui->maclineEdit, m_ui->sollineEdit,
          m_ui->clauselineEdit, m_ui->fnlineEdit, m_ui->bllineEdit})
        edit->clear();
    m_ui->templineEdit->setText(QStringLiteral("0.0"));
}
