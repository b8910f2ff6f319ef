#pragma once

#include "base/result.h"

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
    // The session is split to the right and this is typed into the new one (escapes turned as for typed).
    QString splitTyped;
    bool split = false;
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
    // The key-binding editor is open over the window.
    bool shortcuts = false;
    // The what's-new dialog is still due; otherwise the store says it was dismissed.
    bool carousel = false;
    // The card that offers a downloaded new version is shown over the window.
    bool updateCard = false;
    // Pixels the first scrolling column of the page is moved down.
    int scroll = 0;
    // A folder of recordings: they are put into the recordings folder and the replay viewer shows the newest.
    QString replayFolder;
    // Sample highlight rules beside the seeded one, and the rules dialog open over the window.
    bool highlights = false;
    // A loopback online service with a market of sample commands, an assistant that streams a Markdown
    // answer and a signed-in account with its backups.
    bool online = false;
    // The market card whose preview is open, -1 for none.
    int preview = -1;
    QString ask;
    // The tunnel dialog is open over the session, with a local tunnel from this port added; empty for none.
    QString tunnelPort;
    // With online: "cloud" (the restore dialog), "account" (the account card) or "sync" (its notice).
    QString dialog;
    // Offered ZMODEM files are received here, without the folder dialog.
    QString zmodemFolder;
};
