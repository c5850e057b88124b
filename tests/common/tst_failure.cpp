#include "common/Failure.h"

#include <QTemporaryFile>
#include <QtTest>
#include <cstdio>
#include <unistd.h>

namespace {

// Runs `fn` with the standard error stream sent into a file; returns what was written.
template <class Fn> QString captureStderr(Fn&& fn)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    fn();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Not in the anonymous namespace, so that the trace can name it.
[[gnu::noinline]] void failingOperation()
{
    throw BrinewellError(QStringLiteral("Tankdata.db is locked"));
}

class TestFailure : public QObject
{
    Q_OBJECT

private slots:
    void guardReportsAndSwallows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("project error") << 0 << "Tankdata.db is locked";
        QTest::newRow("standard exception") << 1 << "vector::_M_range_check";
        QTest::newRow("anything else") << 2 << "unknown exception";
    }
    void guardReportsAndSwallows()
    {
        QFETCH(int, kind);
        QFETCH(QString, error);
        bool ok = true;
        const QString report = captureStderr([&] {
            ok = failure::guard("open_file", [&] {
                if (kind == 0)
                    failingOperation();
                if (kind == 1)
                    throw std::out_of_range("vector::_M_range_check");
                throw 42;
            });
        });
        QVERIFY(!ok);
        QVERIFY2(report.contains(QStringLiteral("unexpected failure in open_file: ") + error),
                 qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("#0 ")), qPrintable(report)); // a trace follows
    }

    void traceNamesTheThrowingFunction()
    {
        const QString report = captureStderr([] { failure::guard("save", [] { failingOperation(); }); });
        QVERIFY2(report.contains(QStringLiteral("failingOperation")), qPrintable(report));
    }

    void guardPassesResults()
    {
        int calls = 0;
        QVERIFY(failure::guard("count", [&] { ++calls; }));
        QCOMPARE(calls, 1);
    }

    void guardedAdaptsToSignalArguments()
    {
        int got = -1;
        auto withArg = failure::guarded("setItem1", [&](int v) { got = v; });
        withArg(7);
        QCOMPARE(got, 7);
        int calls = 0;
        auto withoutArg = failure::guarded("save", [&] { ++calls; });
        withoutArg(true); // a clicked(bool) signal
        QCOMPARE(calls, 1);
    }

    void eventLoopGoesOnAfterAFailure()
    {
        QEventLoop loop;
        int after = 0;
        const QString report = captureStderr([&] {
            QTimer::singleShot(0, failure::guarded("handle_click", [] { failingOperation(); }));
            QTimer::singleShot(5, [&] {
                ++after;
                loop.quit();
            });
            loop.exec();
        });
        QCOMPARE(after, 1);
        QVERIFY(report.contains(QStringLiteral("handle_click")));
    }
};

QTEST_GUILESS_MAIN(TestFailure)
#include "tst_failure.moc"
