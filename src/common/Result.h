#pragma once

#include <QString>
#include <optional>
#include <utility>

// How readers and writers report failure: a value (or nothing), or an error
// text that names the file and the reason. Readers and writers never throw
// for bad or missing data; the caller looks at the result. Inside an
// operation of a window a failure may be thrown as BrinewellError up to the
// failure guard, which reports it.
template <class T> class Result
{
public:
    static Result success(T value)
    {
        Result r;
        r.m_value = std::move(value);
        return r;
    }
    static Result failure(QString error)
    {
        Result r;
        r.m_error = error.isEmpty() ? QStringLiteral("unknown error") : std::move(error);
        return r;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T& operator*() const& { return *m_value; }
    T& operator*() & { return *m_value; }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }

    // Empty when ok().
    const QString& error() const { return m_error; }

private:
    Result() = default;
    std::optional<T> m_value;
    QString m_error;
};

// A result without a value, for writers and checks.
class Status
{
public:
    static Status success() { return Status(); }
    static Status failure(QString error)
    {
        Status s;
        s.m_error = error.isEmpty() ? QStringLiteral("unknown error") : std::move(error);
        return s;
    }
    bool ok() const { return m_error.isEmpty(); }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return m_error; }

private:
    QString m_error;
};
