#pragma once

#include "StrictPrompts.h"
#include "gui/app/Application.h"
#include "gui/common/Prompter.h"

#include <QList>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// A data root in a temporary folder and an application over it, with the
// message boxes answered by the strict prompts (answers to the questions in
// `answers`) and recorded. Going out of scope it checks that every question
// was scripted and every answer used.
struct AppFixture
{
    QTemporaryDir dir;
    StrictPrompts script;
    QList<bool>& answers = script.answers;
    std::unique_ptr<Application> app;
    QList<int> beeps;
    QStringList opened;
    bool opens = true; // what the system answers when asked to open a file

    AppFixture() = default;
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;
    ~AppFixture()
    {
        const QStringList problems = script.problems();
        if (!QTest::currentTestFailed() && !problems.isEmpty())
            QTest::qFail(qPrintable(problems.join(QLatin1Char('\n'))), __FILE__, __LINE__);
    }

    QString root() const { return dir.path() + QStringLiteral("/Brinewell"); }

    // Builds the application; the prompts it shows while starting are recorded too.
    Application& start()
    {
        app = std::make_unique<Application>(root(), nullptr, script.responder());
        app->services().beep = [this] { beeps.append(1); };
        app->services().openFile = [this](const QString& path) {
            opened.append(path);
            return opens;
        };
        return *app;
    }

    QList<Prompter::Prompt> prompts() const
    {
        return app ? app->prompter().history() : QList<Prompter::Prompt>();
    }
    QStringList titles() const
    {
        QStringList out;
        for (const auto& p : prompts())
            out.append(p.title);
        return out;
    }
};
