#pragma once

#include "core/model/host_model.h"
#include "view/desktop/hosts/hosts_state.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class HostServiceLogic;
class IndexLogic;
class MenuLogic;

// The host list's controller, and the one way the rest of the application opens a session
// for a stored host.
class HostsLogic
{
public:
    using Ptr = std::shared_ptr<HostModel>;
    using Action = std::function<void()>;
    using PingDone = std::function<void(int milliseconds)>;

    static constexpr char kUnreadableSecretsTitle[] = "已保存的密码无法读取";
    static constexpr char kUnreadableSecretsText[] =
        "本机的数据保护密钥文件丢失或已被替换，部分主机密码和私钥无法读取。它们原样保留，编辑时不填写新内容就不会被覆盖。";
    static constexpr int kUnreadableSecretsMs = 8000;
    static constexpr QLatin1StringView kTermMenu{"term"};
    static constexpr QLatin1StringView kTermRoute{"/term"};

    // What the host list calls outside itself. Given at construction: the update check runs
    // in onInit, which the locator calls right after constructing. Without `connect` a session
    // opens in the session manager's main pane.
    struct Hooks
    {
        // Opens a session for the host.
        std::function<void(Ptr)> connect;
        // The silent update check at start.
        Action checkUpdate;
        // The manual backup upload of "同步".
        Action sync;
        // The cloud restore dialog of "云端下载".
        Action restore;
        // Whether a damaged key file was replaced at start; its notice covers the secrets it leaves unreadable.
        std::function<bool()> keyReplaced;
    };

    explicit HostsLogic(Hooks hooks = {});

    void onInit();

    HostsState &state() { return m_state; }

    // The rows of the table for the current group filter and keyword.
    Result<QList<Ptr>> listedHosts() const;
    // A choice without a value is ignored.
    void chooseGroup(const QString &groupId);
    void typeSearch(const QString &text);
    void setTicked(const QString &hostId, bool ticked);
    bool isTicked(const QString &hostId) const;
    // Connects every ticked host in ticking order, then clears the ticks.
    void connectSelected();
    void toggleHideAddress();
    // Empties the latency cache, so every row measures again.
    void refreshPing();

    // Does nothing for an id that names no stored host.
    void newConnectTerm(const QString &id);
    // Caches the value unless the probe itself failed, even when `context` is gone by then;
    // only `done` is dropped with `context`.
    void getPing(const QString &address, QObject *context, PingDone done = {});

    void syncNow();
    void restoreNow();
    // Reloads clouds; without a reply, or with data that is no list, it stays as it was. A
    // reply for an account that is no longer the signed-in one is dropped.
    void getClouds(std::function<void()> done = {});

    Hooks hooks;

private:
    // Tells the user once, when the first stored host or key turns out to hold a secret this
    // machine cannot read.
    void noticeUnreadableSecrets();

    HostsState m_state;
    HostServiceLogic &m_hostService;
    MenuLogic &m_menuLogic;
    IndexLogic &m_indexLogic;
    bool m_toldUnreadableSecrets = false;
    // Probe results and list changes that arrive after this controller is gone are dropped with it.
    QObject m_alive;
};
