/*
 * Sets one environment variable on construction and puts the earlier state back on destruction, so
 * overlapping overrides must end in reverse order.
 */
#pragma once

#include <QByteArray>

#include <optional>

// Points LIBSERIALPORT_PATH somewhere else (or nowhere) for one test, and puts it back afterwards.
class LibraryPathOverride
{
public:
    explicit LibraryPathOverride(const std::optional<QByteArray> &path)
        : m_saved(qEnvironmentVariableIsSet(kName) ? std::optional(qgetenv(kName)) : std::nullopt)
    {
        set(path);
    }
    ~LibraryPathOverride() { set(m_saved); }
    LibraryPathOverride(const LibraryPathOverride &) = delete;
    LibraryPathOverride &operator=(const LibraryPathOverride &) = delete;

private:
    static constexpr const char *kName = "LIBSERIALPORT_PATH";

    static void set(const std::optional<QByteArray> &path)
    {
        if (path)
            qputenv(kName, *path);
        else
            qunsetenv(kName);
    }

    // Empty stands for a variable that was unset before, so the destructor removes it instead of
    // leaving it set to an empty value.
    std::optional<QByteArray> m_saved;
};
