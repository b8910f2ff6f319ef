/*
 * Lets a function return either its value or an error text without exceptions. Callers test ok()
 * first and then read value() or error(); the void form keeps a flag instead, as it has no value
 * whose absence could mark failure.
 */
#pragma once

#include <QString>

#include <optional>
#include <utility>

// The outcome of an operation that can fail in normal use: a value, or the reason it failed.
template <typename T>
class Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    static Result failure(QString error)
    {
        Result result;
        result.m_error = std::move(error);
        return result;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // Needs ok(): dereferencing the empty optional of a failure is undefined behaviour.
    const T &value() const & { return *m_value; }
    T &value() & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    const QString &error() const { return m_error; }

private:
    Result() = default;
    std::optional<T> m_value;
    QString m_error;
};

template <>
class Result<void>
{
public:
    // A default-built Status is a success, so `return {};` reports one.
    Result() = default;
    static Result failure(QString error)
    {
        Result result;
        result.m_failed = true;
        result.m_error = std::move(error);
        return result;
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }

private:
    bool m_failed = false;
    QString m_error;
};

using Status = Result<void>;
