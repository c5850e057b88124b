#pragma once

#include "gui/common/Prompter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Answers a window's prompts from a script and notes everything that differs
// from it: a prompt of another kind, title or text, a prompt nobody expected
// (answered No) and, at the end, expected prompts that never came. A test
// checks `problems()` after the operation it drives.
class StrictPrompts
{
public:
    using Kind = Prompter::Kind;

    // The next prompt must be exactly this one; `answer` is Yes (true) or No.
    void expect(Kind kind, const QString& title, const QString& text, bool answer = true)
    {
        m_exact = true;
        m_script.append({kind, title, text, [text](const QString& t) { return t == text; }, answer});
    }

    // The next prompt must have this kind and title and a text that `matches`
    // accepts (for texts holding a system's error message); `what` describes
    // the text in reports.
    void expectMatching(Kind kind, const QString& title, const QString& what,
                        std::function<bool(const QString&)> matches, bool answer = true)
    {
        m_exact = true;
        m_script.append({kind, title, what, std::move(matches), answer});
    }

    // A notice whose text contains every one of `parts`.
    void expectNoticeContaining(const QString& title, const QStringList& parts)
    {
        expectMatching(Kind::Notice, title,
                       QStringLiteral("a text containing ") + parts.join(QStringLiteral(" / ")),
                       [parts](const QString& text) {
                           for (const QString& part : parts) {
                               if (!text.contains(part))
                                   return false;
                           }
                           return true;
                       });
    }

    void install(Prompter& prompter) { prompter.setResponder(responder()); }
    Prompter::Responder responder()
    {
        return [this](const Prompter::Prompt& p) { return respond(p); };
    }

    // The answers to the next questions, for a test that checks the prompts
    // itself (through the prompter's history): until a prompt is scripted
    // exactly, a notice passes and each question takes the next answer; a
    // question beyond them is unexpected.
    QList<bool> answers;

    // Everything that went differently from the script, expected prompts that
    // did not come and answers nobody asked for included. Empty when all went
    // as scripted.
    QStringList problems() const
    {
        QStringList out = m_problems;
        for (const Step& step : m_script)
            out << QStringLiteral("expected but not shown: ") + describe(step.kind, step.title, step.text);
        if (!answers.isEmpty())
            out << QStringLiteral("%1 scripted answer(s) never asked for").arg(answers.size());
        return out;
    }

    // The texts of every prompt shown so far.
    const QStringList& shownTexts() const { return m_shown; }

    void reset()
    {
        answers.clear();
        m_exact = false;
        m_script.clear();
        m_problems.clear();
        m_shown.clear();
    }

private:
    struct Step
    {
        Kind kind;
        QString title;
        QString text;
        std::function<bool(const QString&)> matches;
        bool answer;
    };

    static QString describe(Kind kind, const QString& title, const QString& text)
    {
        const char* k = kind == Kind::Notice     ? "notice"
                        : kind == Kind::Question ? "question"
                                                 : "critical question";
        return QLatin1String(k) + QStringLiteral(" \"") + title + QStringLiteral("\" / \"") + text +
               QLatin1Char('"');
    }

    bool respond(const Prompter::Prompt& p)
    {
        m_shown << p.text;
        if (m_script.isEmpty()) {
            if (!m_exact && p.kind == Kind::Notice)
                return true;
            if (!m_exact && !answers.isEmpty())
                return answers.takeFirst();
            m_problems << QStringLiteral("unexpected: ") + describe(p.kind, p.title, p.text);
            return false;
        }
        const Step step = m_script.takeFirst();
        if (step.kind != p.kind || step.title != p.title || !step.matches(p.text)) {
            m_problems << QStringLiteral("expected ") + describe(step.kind, step.title, step.text) +
                              QStringLiteral(", shown ") + describe(p.kind, p.title, p.text);
            return false;
        }
        return step.answer;
    }

    bool m_exact = false; // prompts are scripted exactly
    QList<Step> m_script;
    QStringList m_problems;
    QStringList m_shown;
};

// Fails the test when the prompts went differently from the script.
#define VERIFY_PROMPTS(prompts)                                                                              \
    do {                                                                                                     \
        const QStringList problems_ = (prompts).problems();                                                  \
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(QLatin1Char('\n'))));                        \
    } while (false)
