#pragma once

#include "core/common/result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// What the command line asks the picture to show.
class ScreenshotOptions
{
public:
    static constexpr int kDefaultWaitMs = 1500;
    // The editor's form without a stored host behind it.
    static constexpr QLatin1StringView kNewHost{"new"};

    static Result<ScreenshotOptions> parse(const QStringList &arguments);

    QString out;
    QList<std::pair<QString, QString>> settings;
    QString route;
    int waitMs = kDefaultWaitMs;
    QString hostsFile;
    bool sshd = false;
    QString connect;
    // With its escapes (\r, \n, \t, \e, \\) already turned into the characters.
    QString typed;
    QString editor;
    int editorTab = 0;
    // The known_hosts file holds another key for the local sshd: connecting meets a changed key.
    bool staleHostKey = false;
    // The drop-down list of the first combo box shown is open.
    bool popup = false;
    // The tool panel view opened beside the session, -1 for none.
    int panel = -1;
    // MiB of an upload shown under way in the SFTP panel's transfer list, 0 for none.
    int sftpUpload = 0;
    // A sample script opened from the SFTP panel in the internal editor.
    bool sftpEdit = false;
    QString notesFile;
    QString note;
    bool commands = false;
    QString commandView;
    // A folder of recordings: they are put into the recordings folder and the replay viewer shows the newest.
    QString replayFolder;
};
