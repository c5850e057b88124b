#pragma once

#include <QString>
#include <stdexcept>
#include <string>
#include <type_traits>

// The project's exception type. It keeps the stack trace of the place where
// it was thrown, so the failure report shows where things went wrong rather
// than where the failure was caught.
class BrinewellError : public std::runtime_error
{
public:
    explicit BrinewellError(const QString& message);
    const std::string& trace() const { return m_trace; }

private:
    std::string m_trace;
};

namespace failure {

// A demangled stack trace of the caller, one frame per line.
std::string currentTrace(int skipFrames = 1);

// Writes "Brinewell: unexpected failure in <operation>: <error>" and the trace
// to the standard error stream.
void report(const char* operation, const std::string& error, const std::string& trace);

// Runs `fn`; an exception escaping from it is reported and swallowed.
// Returns false when `fn` failed.
template <class Fn> bool guard(const char* operation, Fn&& fn) noexcept
{
    try {
        fn();
        return true;
    } catch (const BrinewellError& e) {
        report(operation, e.what(), e.trace());
    } catch (const std::exception& e) {
        report(operation, e.what(), currentTrace());
    } catch (...) {
        report(operation, "unknown exception", currentTrace());
    }
    return false;
}

// A callable that runs `fn` (with whatever arguments a signal gives) inside
// the guard, for use with QObject::connect.
template <class Fn> auto guarded(const char* operation, Fn fn)
{
    return [operation, fn = std::move(fn)](auto&&... args) mutable {
        guard(operation, [&] {
            if constexpr (std::is_invocable_v<Fn&, decltype(args)...>)
                fn(std::forward<decltype(args)>(args)...);
            else
                fn(); // the operation does not need what the signal carries
        });
    };
}

} // namespace failure
