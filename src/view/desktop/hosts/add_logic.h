#pragma once

#include "core/common/observable.h"
#include "base/result.h"
#include "core/model/host_model.h"
#include "view/desktop/hosts/add_state.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class GroupServiceLogic;
class HostServiceLogic;

// The host editor's controller: loads a stored host into the form and saves the form back.
class AddLogic
{
public:
    using Ptr = std::shared_ptr<HostModel>;
    using Action = std::function<void()>;

    static constexpr char kCheckFailedTitle[] = "参数校验异常";
    static constexpr char kNoAddressText[] = "请输入IP地址";
    static constexpr char kNoCertificateText[] = "请选择您的证书";
    static constexpr char kNoSerialText[] = "请输入串口号和波特率";
    static constexpr char kBadPortText[] = "端口号必须是 1 到 65535 之间的整数";
    static constexpr qint64 kLowestPort = 1;
    static constexpr qint64 kHighestPort = 65535;
    static constexpr QLatin1StringView kDefaultUser{"root"};
    static constexpr int kDefaultPort = 22;
    static constexpr int kDefaultBaudRate = 115200;

    AddLogic();

    AddState &state() { return m_state; }
    Observable<int> tabIndex{0};
    // True from a save's start until its write has answered; a save asked for meanwhile is ignored.
    Observable<bool> saving{false};

    void changeTab(int index) { tabIndex.set(index); }
    // Does nothing when the form's id is empty or names no stored host.
    void edit();
    // The loaded host's stored password cannot be unprotected on this machine; saving with the
    // password field empty keeps it as it is stored.
    bool storedPasswordUnreadable() const { return !m_unreadableSecrets.empty(); }
    // The record the form saves, or the check's message when the form is not complete.
    Result<Ptr> buildHost() const;
    // On a failed check shows its toast and keeps the dialog open; otherwise stores the host,
    // connects it when asked, then closes the dialog. `done` says whether it was stored; it is
    // dropped, with the connecting and closing, when this controller is gone before the write
    // answers.
    void saveHost(bool connect, std::function<void(bool saved)> done = {});

    // Closes the dialog; set by the view that shows it.
    Action close;

private:
    void loadSsh(const HostModel &host);
    void loadSerial(const HostModel &host);
    Result<Ptr> checkSsh(Ptr host) const;
    Result<Ptr> checkSerial(Ptr host) const;
    void finish(const QString &id, bool connect);

    AddState m_state;
    GroupServiceLogic &m_groupService;
    HostServiceLogic &m_hostService;
    // The loaded host's secrets that read as empty here, as they are stored.
    std::map<int, QString> m_unreadableSecrets;
    // Store answers that arrive after this controller is gone are dropped with it.
    QObject m_alive;
};
