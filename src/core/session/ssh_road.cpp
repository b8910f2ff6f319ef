/*
 * Takes a session from its host entry to a wired shell in a chain of callbacks: start() opens the
 * hops, the chain's opened signal leads after a pause to openShell, then openSftp, then wire.
 * onChannel stands between these steps and turns a refused channel into fail(). Shell output that
 * arrives before the wiring exists is gathered in m_early and replayed by attach(). Both outcomes
 * end in settled(); fail() first lets go of the client, as the destructor does.
 */
#include "ssh_road.h"

#include "code_page_shell_wiring.h"
#include "connection_progress.h"
#include "hop_resolver.h"
#include "session_charset.h"
#include "session_services.h"
#include "shell_locale.h"
#include "shell_resize_listener.h"
#include "utf8_shell_wiring.h"
#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/model/term_model.h"
#include "core/term/terminal_emulator.h"

#include <QDebug>
#include <QTimer>

namespace {

const QString kAllMethodsFailed = QStringLiteral("All authentication methods failed");

} // namespace

const QString SshRoad::kTerminalType = QStringLiteral("xterm-256color");

SshRoad::SshRoad(TermModel &model, const SessionServices &services, DataWrittenSink &dataWritten)
    : m_model(model), m_dataWritten(dataWritten), m_chain(services.knownHostsPath(), prompts(services))
{
    connect(&m_chain, &SshChain::hopConnecting, this, &SshRoad::onHopConnecting);
    connect(&m_chain, &SshChain::hopTransportReady, this, &SshRoad::onHopTransportReady);
    connect(&m_chain, &SshChain::hopAuthenticated, this, &SshRoad::onHopAuthenticated);
    connect(&m_chain, &SshChain::failed, this, [this](int, const SshFailure &failure) { onChainFailed(failure); });
    connect(&m_chain, &SshChain::opened, this, [this] {
        m_model.attachClient(m_chain.target());
        // The timer is bound to this object, so a road destroyed during the pause opens no shell.
        QTimer::singleShot(kShellPauseMs, this, &SshRoad::openShell);
    });
}

SshRoad::~SshRoad()
{
    // The wiring was built on a reference to the client, so it goes before the chain abandons that
    // client.
    m_wiring.reset();
    forgetClient();
}

// Everything that points at the client is released before the chain gives it up. The model's empty
// client is also what tells a late onChannel reply that its attempt is over.
void SshRoad::forgetClient()
{
    m_resizer.reset();
    m_model.attachClient(nullptr);
    m_model.hasShell = false;
    m_model.hasSftp = false;
    m_chain.abandon();
}

template <typename Wiring>
void SshRoad::attach(std::unique_ptr<Wiring> wiring)
{
    // Called on the concrete type, since m_wiring keeps only a QObject. The early bytes go in
    // within the same call that builds the wiring, ahead of shell output delivered later.
    wiring->onOutput(m_early);
    m_early.clear();
    m_wiring = std::move(wiring);
}

// Runs while the constructor is still initialising m_chain, so it may use m_model, which is
// declared earlier, but not the chain.
SshPrompts SshRoad::prompts(const SessionServices &services) const
{
    SshPrompts prompts;
    // The prompt shares ownership of the dialog, so replacing it in the services does not affect a
    // connection already under way. With no dialog askHostKey stays empty.
    if (std::shared_ptr<HostKeyAsker> asker = services.hostKeyAsker) {
        prompts.askHostKey = [asker](const HostKeyQuestion &question, std::function<void(bool)> answer) {
            asker->ask(question, std::move(answer));
        };
    }
    const KeyboardInteractiveHandler *handler = &m_model.keyboardInteractiveHandler;
    prompts.answerKeyboardInteractive = [handler](const KeyboardInteractiveRequest &request,
                                                  std::function<void(QStringList)> answer) {
        handler->answer(request, std::move(answer));
    };
    return prompts;
}

void SshRoad::start()
{
    m_model.print(ConnectionProgress::connecting());
    m_model.markConnecting();
    const HopResolver resolver(Locator::get<HostServiceLogic>(), Locator::get<CertificateServiceLogic>());
    m_jumpHosts = resolver.jumpHosts(*m_model.host);
    if (!m_jumpHosts.isEmpty())
        m_model.print(ConnectionProgress::chainStart(int(m_jumpHosts.size())));
    m_chain.open(m_jumpHosts, resolver.hopOf(*m_model.host));
}

// Hops count from 1, so hop 1 is entry 0 of the list. The target is not in it: callers must deal
// with kTarget first, and the entry must hold a resolved host.
const SshHop &SshRoad::jumpHost(int hop) const
{
    return m_jumpHosts.at(hop - 1).value();
}

void SshRoad::onHopConnecting(int hop)
{
    if (hop == SshChain::kTarget) {
        m_model.markConnecting();
        return;
    }
    m_model.print(ConnectionProgress::hopConnecting(hop, jumpHost(hop).name, jumpHost(hop).address));
}

void SshRoad::onHopTransportReady(int hop)
{
    if (hop == SshChain::kTarget) {
        m_model.print(ConnectionProgress::targetConnected());
        return;
    }
    m_model.print(ConnectionProgress::hopConnected(hop));
    m_model.print(ConnectionProgress::hopAuthenticating(hop));
}

void SshRoad::onHopAuthenticated(int hop)
{
    m_model.print(hop == SshChain::kTarget ? ConnectionProgress::targetAuthenticated()
                                           : ConnectionProgress::hopAuthenticated(hop));
}

void SshRoad::onChainFailed(const SshFailure &failure)
{
    if (failure.kind() == SshFailure::Kind::Network)
        qWarning().noquote() << failure.reason();
    if (failure.kind() == SshFailure::Kind::Authentication)
        qWarning().noquote() << kAllMethodsFailed;
    fail(failure);
}

void SshRoad::openShell()
{
    SshConnection *client = m_model.sshClient;
    // Connected before the shell is asked for, so its greeting and first prompt are kept while
    // SFTP is still starting.
    m_earlyTap = connect(client, &SshConnection::shellOutput, this, [this](const QByteArray &data) { m_early += data; });
    const bool speaksUtf8 = SessionCharset(m_model.host->encoding).speaksUtf8();
    client->openShell(kTerminalType, m_model.terminal.cols(), m_model.terminal.rows(),
                      [this](Status opened) { onChannel(opened, m_model.hasShell, &SshRoad::openSftp); },
                      shellLocale(QProcessEnvironment::systemEnvironment(), speaksUtf8));
}

void SshRoad::openSftp()
{
    // SFTP is part of the attempt: if it is refused, the shell already open is given up with it.
    m_model.sshClient->openSftp([this](Status opened) { onChannel(opened, m_model.hasSftp, &SshRoad::wire); });
}

// The flag is a reference to the model's hasShell or hasSftp, set before the next step runs.
void SshRoad::onChannel(const Status &opened, bool &open, void (SshRoad::*next)())
{
    // An attempt that has failed meanwhile has let its client go.
    if (!m_model.sshClient)
        return;
    if (!opened) {
        fail(SshFailure(SshFailure::Kind::Channel, opened.error()));
        return;
    }
    open = true;
    (this->*next)();
}

void SshRoad::wire()
{
    SshConnection *client = m_model.sshClient;
    TerminalEmulator &terminal = m_model.terminal;
    // Wipes the progress lines, so it must precede attach(), which puts the shell's early output
    // on the screen.
    terminal.clear();
    m_resizer = std::make_unique<ShellResizeListener>(terminal, *client);
    const QString &encoding = m_model.host->encoding;
    const bool utf8Road = SessionCharset(encoding).onUtf8Road();
    // Ends the gathering before the wiring takes over; otherwise m_early would go on growing with
    // output nobody replays.
    disconnect(m_earlyTap);
    if (utf8Road)
        attach(std::make_unique<Utf8ShellWiring>(m_model, *client, m_dataWritten));
    else
        attach(std::make_unique<CodePageShellWiring>(m_model, *client, encoding, m_dataWritten));
    watchEnd();
    if (utf8Road)
        m_model.startInfoTimer();
    m_model.markConnected();
    emit settled();
}

void SshRoad::watchEnd()
{
    // The shell can end while the connection stays up, so both signals are watched.
    const auto ended = [this] { m_model.markEnded(); };
    connect(m_model.sshClient, &SshConnection::shellClosed, this, ended);
    connect(m_model.sshClient, &SshConnection::closed, this, ended);
}

void SshRoad::fail(const SshFailure &failure)
{
    // The order counts: the reason is printed and the state marked before the client goes, and
    // settled comes last, when another attempt may begin.
    disconnect(m_earlyTap);
    m_model.print(failure.terminalText());
    m_model.markFailed();
    forgetClient();
    emit settled();
}
