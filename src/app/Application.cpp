#include "app/Application.h"

#include "app/Stowageprog.h"
#include "common/Failure.h"
#include "products/CargoFile.h"
#include "ui_CargoFile.h"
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
