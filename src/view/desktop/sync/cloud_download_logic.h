#pragma once

#include <QObject>
#include <QString>

#include <functional>

class ConfigServiceLogic;
class HostsLogic;

// What the restore dialog does: the list in HostsState.clouds, restore, delete and the reset
// of the local backup password. Its work runs to its end after the dialog is gone.
class CloudDownloadLogic
{
public:
    static constexpr char kDeletedTitle[] = "已删除";
    static constexpr char kDeletedText[] = "该云端记录已被删除!";
    static constexpr char kDeleteFailedTitle[] = "删除失败";
    static constexpr char kNoReply[] = "未能连接到云端服务";
    static constexpr char kResetTitle[] = "已重置";
    static constexpr char kResetText[] = "本地同步密码已被重置!";

    CloudDownloadLogic();

    HostsLogic &hosts() { return m_hosts; }

    void reload();
    void download(const QString &id);
    // "已删除" only when the service deleted it, else its message; the list is reloaded after.
    void remove(const QString &id, std::function<void()> reloaded = {});
    void resetSyncPassword(std::function<void()> done = {});

private:
    HostsLogic &m_hosts;
    ConfigServiceLogic &m_configs;
};
