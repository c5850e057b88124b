#include "app/Application.h"

#include "app/Stowageprog.h"
#include "common/Failure.h"
#include "planning/Delete.h"
#include "planning/Load.h"
#include "planning/Rotation.h"
#include "planning/Save.h"
#include "products/CargoFile.h"
#include "ui_CargoFile.h"
#include "ui_Delete.h"
#include "ui_Load.h"
#include "ui_Rotation.h"
#include "ui_Save.h"
#include "ui_Stowage.h"

#include <QApplication>
#include <QDesktopServices>
#include <QRandomGenerator>
#include <QUrl>

Application::Application(const QString& dataRoot, QObject* parent, Prompter::Responder responder)
    : QObject(parent), m_paths(dataRoot)
{
    m_prompter.setResponder(std::move(responder));
    beep = [] { QApplication::beep(); };
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    randomInt = [](int low, int high) { return QRandomGenerator::global()->bounded(low, high + 1); };

    createWindows();
    wire();
}

Application::~Application() = default;

QString Application::currentShip() const
{
    return m_stuw ? m_stuw->currentShip() : QString();
}

Colour Application::drawColour()
{
    return {randomInt(100, 255), randomInt(100, 255), randomInt(100, 255)};
}

void Application::createWindows()
{
    // Created once, in this order, and kept until the process ends.
    m_stuw = std::make_unique<Stowageprog>(*this);
    m_carg = std::make_unique<CargoFile>(*this);
    const auto shipFolder = [this] { return m_paths.shipFolder(currentShip()); };
    m_rot = std::make_unique<Rotation>();
    m_loa = std::make_unique<Load>(shipFolder);
    m_sav = std::make_unique<Save>(shipFolder);
    m_dell = std::make_unique<Delete>(shipFolder);
}

void Application::wire()
{
    using failure::guarded;
    Ui::Stowage& ui = m_stuw->form();
    QObject::connect(ui.actionProduct_Details, &QAction::triggered, m_carg.get(),
                     guarded("actionProduct_Details", [this] { m_carg->show(); }));
    QObject::connect(m_carg->form().forpushButton, &QPushButton::clicked, m_stuw.get(),
                     guarded("addItem", [this] { m_stuw->addItem(); }));
    QObject::connect(ui.actionEnd, &QAction::triggered, m_stuw.get(), guarded("actionEnd", [this] {
                         // The product details (and later the history and trim
                         // windows) close first; the exit question closes the rest.
                         m_carg->close();
                         m_stuw->close();
                     }));
    wireVoyageFiles();
}

void Application::wireVoyageFiles()
{
    using failure::guarded;
    Ui::Stowage& ui = m_stuw->form();
    Stowageprog* stuw = m_stuw.get();

    // Each file dialog shows first, then lists the files as they are now.
    QObject::connect(ui.actionLoading_Voyage, &QAction::triggered, m_loa.get(),
                     guarded("actionLoading_Voyage", [this] {
                         m_loa->show();
                         m_loa->load();
                     }));
    QObject::connect(ui.actionSaving_Voyage, &QAction::triggered, m_sav.get(),
                     guarded("actionSaving_Voyage", [this] {
                         m_sav->show();
                         m_sav->save();
                     }));
    QObject::connect(ui.actionDelete_Voyage, &QAction::triggered, m_dell.get(),
                     guarded("actionDelete_Voyage", [this] {
                         m_dell->show();
                         m_dell->delete_();
                     }));
    QObject::connect(ui.actionRotation, &QAction::triggered, m_rot.get(),
                     guarded("actionRotation", [this] { m_rot->show(); }));

    Ui::Load& load = m_loa->form();
    QObject::connect(load.loadokpushButton, &QPushButton::clicked, stuw,
                     guarded("open_file", [stuw] { stuw->open_file(); }));
    QObject::connect(load.loadcancelpushButton, &QPushButton::clicked, m_loa.get(),
                     guarded("close Load", [this] { m_loa->close(); }));
    QObject::connect(load.loadlistWidget, &QListWidget::clicked, m_loa.get(),
                     guarded("loasetText", [this](const QModelIndex& index) { m_loa->loasetText(index); }));

    Ui::Save& save = m_sav->form();
    QObject::connect(save.saveokpushButton, &QPushButton::clicked, stuw,
                     guarded("save_file", [stuw] { stuw->save_file(); }));
    QObject::connect(save.savecancelpushButton, &QPushButton::clicked, m_sav.get(),
                     guarded("close Save", [this] { m_sav->close(); }));
    QObject::connect(save.savelistWidget, &QListWidget::clicked, m_sav.get(),
                     guarded("savsetText", [this](const QModelIndex& index) { m_sav->savsetText(index); }));

    Ui::Delete& del = m_dell->form();
    QObject::connect(del.delokpushButton, &QPushButton::clicked, stuw,
                     guarded("delete_file", [stuw] { stuw->delete_file(); }));
    QObject::connect(del.delcancelpushButton, &QPushButton::clicked, m_dell.get(),
                     guarded("close Delete", [this] { m_dell->close(); }));
    QObject::connect(del.dellistWidget, &QListWidget::clicked, m_dell.get(),
                     guarded("delsetText", [this](const QModelIndex& index) { m_dell->delsetText(index); }));

    // The dialog closes itself on the click first (connected when it was made).
    QObject::connect(m_rot->form().pushButton, &QPushButton::clicked, stuw,
                     guarded("setRotation", [stuw] { stuw->setRotation(); }));
}

void Application::show()
{
    m_stuw->show();
}

void Application::closeSecondaryWindows()
{
    // Every window but the main one, so that none outlives it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != m_stuw.get() && window->isVisible())
            window->close();
    }
}
