/*
 * Turns the form's values into a sentence for the user and, on request, into a ForwardModel. A
 * change of either port or of the type rewrites the sentence; forward() reads the fields afresh
 * and reports the first thing wrong with them.
 */
#include "view/desktop/term/tunnel/tunnel_widget_state.h"

#include "core/logic/forward/forward_port.h"

#include <QUuid>

#include <initializer_list>

namespace {

const QString kTipsForm = QStringLiteral("将%1 %2 上的连接转发至%3的: %4 端口");
const QString kLocalPortWord = QStringLiteral("本地端口:");
const QString kServerPortWord = QStringLiteral("服务器端口:");
const QString kServerWord = QStringLiteral("服务器");
const QString kLocalWord = QStringLiteral("本地");

} // namespace

TunnelWidgetState::TunnelWidgetState()
{
    // The addresses are left out because the sentence names only ports. The list is typed by the
    // base class since the observables hold different types.
    for (ObservableBase *field : std::initializer_list<ObservableBase *>{&localPort, &remotePort, &type})
        QObject::connect(field, &ObservableBase::changed, &tips, [this] { updateTips(); });
    // Default values send no change, so the first sentence is made here.
    updateTips();
}

void TunnelWidgetState::setType(int chosen)
{
    // Any number other than kRemote falls back to local.
    type.set(chosen == kRemote ? kRemote : kLocal);
}

void TunnelWidgetState::updateTips()
{
    // Ports 3307 and 3306 give 3307 → 3306 for local; for remote the ends swap and 3306 is named
    // first.
    const bool local = type.value() == kLocal;
    tips.set(kTipsForm.arg(local ? kLocalPortWord : kServerPortWord, local ? localPort.value() : remotePort.value(),
                           local ? kServerWord : kLocalWord, local ? remotePort.value() : localPort.value()));
}

Result<std::shared_ptr<ForwardModel>> TunnelWidgetState::forward(const QString &hostId) const
{
    auto made = std::make_shared<ForwardModel>();
    made->localIP = localIP.value().trimmed();
    made->localPort = localPort.value().trimmed();
    made->remoteHost = remoteHost.value().trimmed();
    made->remotePort = remotePort.value().trimmed();
    // Blanks are checked after trimming and before the ports, so an empty port counts as
    // incomplete, not as malformed. The name may stay empty.
    for (const QString *field : {&made->localIP, &made->localPort, &made->remoteHost, &made->remotePort}) {
        if (field->isEmpty())
            return Result<std::shared_ptr<ForwardModel>>::failure(QString::fromUtf8(kIncomplete));
    }
    for (const QString *port : {&made->localPort, &made->remotePort}) {
        if (const Result<quint16> parsed = ForwardPort::parse(*port); !parsed)
            return Result<std::shared_ptr<ForwardModel>>::failure(parsed.error());
    }
    // Each call makes a new id, so two calls on the same form give two distinct tunnels.
    made->uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    made->name = name.value();
    made->hostUUID = hostId;
    made->type = type.value() == kLocal ? QStringLiteral("0") : QStringLiteral("1");
    made->isRunning = true;
    return made;
}
