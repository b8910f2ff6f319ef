#pragma once

#include "core/common/result.h"
#include "core/ssh/sftp_entry.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TermModel;
struct TermSftp;

// What the SFTP panel does for the session it shows: the listing behind its path field, the moves between
// folders and the changes to remote entries. Every answer that comes back after the panel is gone is dropped.
class SftpWidgetLogic : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kRefreshIntervalUs = 300000;
    static constexpr char kAutoFollowSetting[] = "sftp_auto_follow";
    static constexpr int kNameMode = 0;
    static constexpr int kPathMode = 1;

    using Done = std::function<void(Status)>;
    // Monotonic microseconds.
    using Clock = std::function<qint64()>;

    explicit SftpWidgetLogic(std::shared_ptr<TermModel> session, QObject *parent = nullptr);

    TermSftp &sftp() const;
    const std::shared_ptr<TermModel> &session() const { return m_session; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    void loadFiles(const QString &path);
    // False when a refresh came too soon after the last accepted one.
    bool refreshFiles();
    void navigateToFolder(const QString &name, int mode);
    // Enter in the path field.
    void navigateTyped(const QString &text);
    QString entryPath(const QString &name) const;

    void createFolder(const QString &name, Done done = {});
    void rename(const QString &name, const QString &newName, Done done);
    // A folder that holds more than "." and ".." is refused with a toast.
    void removes(const QString &name, bool isFolder, Done done);
    // The mode of the path, links followed; none when it cannot be read.
    void readMode(const QString &path, std::function<void(std::optional<quint32>)> done);
    void changeMode(const QString &path, const QString &digits, Done done = {});

private:
    void follow();
    // The session's client while it has SFTP; else done hears why not.
    bool canUse(const Done &done) const;
    // Refreshes after a change that succeeded; reports one that failed.
    Done refreshingAfter(Done done);

    std::shared_ptr<TermModel> m_session;
    Clock m_clock;
    std::optional<qint64> m_lastRefreshTime;
    // Only the answer of the newest load fills the list.
    quint64 m_loadGeneration = 0;
};
