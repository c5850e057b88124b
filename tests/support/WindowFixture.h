#pragma once

// A data root with the ships Alpha and Bravo (folders and particulars only:
// "Alpha Spirit" and "Bravo Spirit"), a voyage state, a prompter answered by
// strict prompts, and a window of type `Window` over them once open() made
// it. The ship is Alpha unless a test changes `ship`; the files the window
// hands over to be opened are noted in `opened`.

#include "SampleShips.h"
#include "StrictPrompts.h"
#include "common/DataRoot.h"
#include "core/voyage/VoyageState.h"
#include "gui/common/Prompter.h"

#include <QDir>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

template <class Window> struct WindowFixture
{
    QTemporaryDir dir;
    DataRoot paths{dir.path() + QStringLiteral("/Brinewell")};
    VoyageState state;
    Prompter prompter;
    StrictPrompts prompts;
    QString ship = QStringLiteral("Alpha");
    QStringList opened;
    std::unique_ptr<Window> window;

    WindowFixture()
    {
        for (const QString& s : {QStringLiteral("Alpha"), QStringLiteral("Bravo")}) {
            QDir().mkpath(paths.shipFolder(s));
            const Status written =
                sampleships::writeParticulars(paths.shipFile(s, QStringLiteral("Particulars.rnd")),
                                              {{QStringLiteral("Name"), QStringLiteral("Flag")},
                                               {s + QStringLiteral(" Spirit"), QStringLiteral("NL"),
                                                QString(), QStringLiteral("9876543")}});
            if (!written)
                qFatal("%s", qPrintable(written.error()));
        }
        prompts.install(prompter);
    }

    Window& open()
    {
        window = std::make_unique<Window>(
            state, paths, prompter, [this] { return ship; }, [this](const QString& p) { opened << p; });
        return *window;
    }

    QTableWidget* table() const
    {
        return window->template findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    }
    QPushButton* button(const char* name) const
    {
        return window->template findChild<QPushButton*>(QLatin1String(name));
    }
};
