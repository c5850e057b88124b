#pragma once

#include "app/Application.h"
#include "app/Prompter.h"

#include <QList>
#include <QTemporaryDir>
#include <memory>

// A data root in a temporary folder and an application over it, with the
// message boxes answered by a script and recorded.
struct AppFixture
{
    QTemporaryDir dir;
    QList<bool> answers; // answers to the next questions, in order; Yes when empty
    std::unique_ptr<Application> app;
    QList<int> beeps;
    QStringList opened;

    QString root() const { return dir.path() + QStringLiteral("/Brinewell"); }

    // Builds the application; the prompts it shows while starting are recorded too.
    Application& start()
    {
        app = std::make_unique<Application>(root(), nullptr, makeResponder());
        app->beep = [this] { beeps.append(1); };
        app->openFile = [this](const QString& path) { opened.append(path); };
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

private:
    Prompter::Responder makeResponder()
    {
        return [this](const Prompter::Prompt&) { return answers.isEmpty() ? true : answers.takeFirst(); };
    }
};
