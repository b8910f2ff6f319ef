/*
 * Points the process's folders at a temporary one and puts them back on destruction. The
 * environment, the working folder and Qt's test mode belong to the whole process, so objects whose
 * lives overlap must end in the reverse order of their creation.
 */
#include "temp_data_folder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <ranges>

TempDataFolder::TempDataFolder()
    : m_previousWorkingFolder(QDir::currentPath()), m_previousTestMode(QStandardPaths::isTestModeEnabled())
{
    // Without a temporary folder nothing is redirected, and callers learn of it through isValid().
    if (!m_folder.isValid())
        return;
    const QString home = filePath(QStringLiteral("home"));
    redirect("HOME", home);
    redirect("XDG_CONFIG_HOME", home + "/.config");
    redirect("XDG_DATA_HOME", home + "/.local/share");
    redirect("XDG_CACHE_HOME", home + "/.cache");
    redirect("XDG_STATE_HOME", home + "/.local/state");
    const QString runtime = filePath(QStringLiteral("runtime"));
    redirect("XDG_RUNTIME_DIR", runtime);
    // Qt ignores a runtime folder that others may enter.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStandardPaths::setTestModeEnabled(true);
    QDir::setCurrent(m_folder.path());
}

TempDataFolder::~TempDataFolder()
{
    QDir::setCurrent(m_previousWorkingFolder);
    QStandardPaths::setTestModeEnabled(m_previousTestMode);
    // Newest first, so a variable redirected twice would end with its oldest value.
    for (const auto &[variable, value] : std::views::reverse(m_previousEnvironment)) {
        if (value)
            qputenv(variable, *value);
        else
            qunsetenv(variable);
    }
}

bool TempDataFolder::isValid() const
{
    return m_folder.isValid();
}

QString TempDataFolder::path() const
{
    return m_folder.path();
}

QString TempDataFolder::filePath(const QString &name) const
{
    return m_folder.filePath(name);
}

void TempDataFolder::redirect(const char *variable, const QString &folder)
{
    std::optional<QByteArray> previous;
    // An unset variable is kept apart from an empty one, so that the destructor removes it again.
    if (qEnvironmentVariableIsSet(variable))
        previous = qgetenv(variable);
    m_previousEnvironment.emplace_back(variable, previous);
    QDir().mkpath(folder);
    qputenv(variable, QFile::encodeName(folder));
}
