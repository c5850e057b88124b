#pragma once

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Answers the real modal message boxes a test provokes, one queued answer per
// box, and records the title and text of each box it saw. Boxes it has no
// answer for are closed (and recorded) so a test never hangs; a question among
// them (a box with a No button) fails the test when the answerer goes.
class ModalAnswerer : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QWidget* parent = nullptr;                                         // the window it stands over
        bool staysOnTop = false;                                           // above stay-on-top dialogs too
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton; // what Enter answers
    };

    ModalAnswerer()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
        m_timer.start();
    }

    ~ModalAnswerer() override
    {
        if (!m_unexpected.isEmpty() && !QTest::currentTestFailed())
            QTest::qFail(
                qPrintable(QStringLiteral("unexpected question: ") + m_unexpected.join(QStringLiteral("; "))),
                __FILE__, __LINE__);
    }

    void answer(QMessageBox::StandardButton button) { m_answers.append(button); }
    const QList<Seen>& seen() const { return m_seen; }
    int pending() const { return int(m_answers.size()); }

private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Boxes live on the stack, so a new one may have the old one's address:
        // mark each box seen instead.
        if (!box || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        m_seen.append(
            {box->windowTitle(), box->text(), box->icon(), box->parentWidget(),
             box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
             box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton});
        if (m_answers.isEmpty()) {
            if (box->button(QMessageBox::No))
                m_unexpected.append(box->windowTitle() + QStringLiteral(" | ") + box->text());
            box->reject();
            return;
        }
        QAbstractButton* button = box->button(m_answers.takeFirst());
        if (button)
            button->click();
        else
            box->reject();
    }

    QTimer m_timer;
    QList<QMessageBox::StandardButton> m_answers;
    QList<Seen> m_seen;
    QStringList m_unexpected;
};
