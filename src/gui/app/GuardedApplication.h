#pragma once

#include <QApplication>

// The Qt application with the last line of the failure report: an exception
// that escapes an event handler is reported on the error stream and the
// event loop goes on.
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
