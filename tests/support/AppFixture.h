#pragma once

#include "app/Application.h"
#include "app/Prompter.h"

#include <QList>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Answers the program's prompts in place of the officer and records each one.
// Notices are acknowledged; each question takes the next scripted answer. A
// question without a scripted answer is answered No and fails the test when
// the answers are checked, and so does a scripted answer nobody asked for.
struct ScriptedAnswers
{
    QList<bool> answers; // answers to the next questions, in order
    QStringList unexpected;

    Prompter::Responder responder()
    {
        return [this](const Prompter::Prompt& p) {
            if (p.kind == Prompter::Kind::Notice)
                return true;
            if (answers.isEmpty()) {
                unexpected.append(p.title + QStringLiteral(" | ") + p.text);
                return false;
            }
            return answers.takeFirst();
        };
    }

    // Fails the running test for an unexpected question or a left-over answer.
    void check(const char* file, int line)
    {
        if (!unexpected.isEmpty())
            QTest::qFail(
                qPrintable(QStringLiteral("unexpected question: ") + unexpected.join(QStringLiteral("; "))),
                file, line);
        else if (!answers.isEmpty())
            QTest::qFail("a scripted answer was never asked for", file, line);
        unexpected.clear();
        answers.clear();
    }
};

// A data root in a temporary folder and an application over it, with the
// message boxes answered by a script and recorded. Going out of scope it
// checks that every question was scripted and every answer used.
struct AppFixture
{
    QTemporaryDir dir;
    ScriptedAnswers script;
    QList<bool>& answers = script.answers;
    std::unique_ptr<Application> app;
    QList<int> beeps;
    QStringList opened;

    AppFixture() = default;
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;
    ~AppFixture()
    {
        if (!QTest::currentTestFailed())
            script.check(__FILE__, __LINE__);
    }

    QString root() const { return dir.path() + QStringLiteral("/Brinewell"); }

    // Builds the application; the prompts it shows while starting are recorded too.
    Application& start()
    {
        app = std::make_unique<Application>(root(), nullptr, script.responder());
        app->services().beep = [this] { beeps.append(1); };
        app->services().openFile = [this](const QString& path) { opened.append(path); };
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
