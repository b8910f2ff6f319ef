#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <utility>
#include <vector>

// A fresh, empty folder for one test that takes the place of every folder the application keeps user data in,
// until the object goes away and everything is put back. While it lives:
// - the working folder is path(): the store keeps its data folder "Ovrant" below the working folder;
// - HOME is path()/home, and XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_STATE_HOME lie below it,
//   so Documents, Downloads, Desktop and the other known folders resolve inside;
// - XDG_RUNTIME_DIR is path()/runtime;
// - QStandardPaths runs in test mode, which keeps the application's config, data and cache apart as well.
// The temporary location (TMPDIR) is left alone: it holds no user data, and other fixtures' files there
// must stay reachable by the test account.
class TempDataFolder
{
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder &) = delete;
    TempDataFolder &operator=(const TempDataFolder &) = delete;

    bool isValid() const;
    QString path() const;
    QString filePath(const QString &name) const;

private:
    void redirect(const char *variable, const QString &folder);

    QTemporaryDir m_folder;
    QString m_previousWorkingFolder;
    bool m_previousTestMode = false;
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_previousEnvironment;
};
