/*
 * Opens terminal sessions through the application's own logic objects and waits until they can be
 * typed into. open passes the session from start on to connected, and split does the same with the
 * session it finds in the split pane. connected first needs a running shell and then watches the
 * screen come to rest; type ends in that same watch. Nothing is stored here: sessions are looked
 * up in TermLogic's state by the active key of their pane.
 */
#include "live_session.h"

#include "event_wait.h"
#include "stored_host_lookup.h"

#include "core/common/locator.h"
#include "core/model/term_model.h"
#include "core/term/terminal_emulator.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/menu/menu_logic.h"
#include "view/desktop/term/term_logic.h"

#include <QElapsedTimer>

Result<std::shared_ptr<TermModel>> LiveSession::start(const QString &hostName)
{
    using Opened = Result<std::shared_ptr<TermModel>>;
    const Result<QString> id = StoredHostLookup::idOf(hostName);
    if (!id)
        return Opened::failure(id.error());
    Locator::getOrPut<MenuLogic>();
    Locator::getOrPut<HostsLogic>().newConnectTerm(id.value());
    TermState &terms = Locator::getOrPut<TermLogic>().state;
    // The call above hands no session back here, so the new one is read as the main pane's active
    // session, before anything else can become active.
    const std::shared_ptr<TermModel> session = terms.mainTerms.find(terms.activeMainKey.value());
    if (!session)
        return Opened::failure(QStringLiteral("no session was opened for %1").arg(hostName));
    return session;
}

Result<std::shared_ptr<TermModel>> LiveSession::open(const QString &hostName)
{
    const Result<std::shared_ptr<TermModel>> started = start(hostName);
    if (!started)
        return started;
    return connected(started.value(), hostName);
}

Result<std::shared_ptr<TermModel>> LiveSession::split(const TermModel &session)
{
    TermLogic &logic = Locator::get<TermLogic>();
    logic.splitTerm(session.id);
    TermState &state = logic.state;
    std::shared_ptr<TermModel> added;
    // Polled, with the active key read afresh each time, because the session may not be in the
    // pane yet when splitTerm returns.
    EventWait::until([&] {
        added = state.terms(TermState::kSplitPane).find(state.activeKey(TermState::kSplitPane).value());
        return added != nullptr;
    }, kConnectMs);
    if (!added)
        return Result<std::shared_ptr<TermModel>>::failure(QStringLiteral("the split session never opened"));
    return connected(added, session.host->name);
}

Result<std::shared_ptr<TermModel>> LiveSession::connected(std::shared_ptr<TermModel> session, const QString &hostName)
{
    // Both conditions must hold at once. The limit covers this wait alone, so split can spend it
    // twice, up to 120 seconds in all.
    const bool up = EventWait::until(
        [&session] { return session->hasShell && session->status.value() == TermStatus::Connected; }, kConnectMs);
    if (!up)
        return Result<std::shared_ptr<TermModel>>::failure(QStringLiteral("the session to %1 did not connect: %2")
                                                               .arg(hostName, session->terminal.bufferText().trimmed()));
    waitForQuiet(*session);
    return session;
}

void LiveSession::type(TermModel &session, const QString &text)
{
    session.terminal.textInput(text);
    waitForQuiet(session);
}

void LiveSession::waitForQuiet(const TermModel &session)
{
    QString shown = session.terminal.bufferText();
    QElapsedTimer still;
    still.start();
    // Changes seen at 0, 300 and 650 ms end the wait near 1350 ms; with no change at all it ends
    // after 700 ms.
    EventWait::until([&] {
        const QString now = session.terminal.bufferText();
        if (now != shown) {
            shown = now;
            still.restart();
        }
        return still.elapsed() >= kQuietMs;
    });
}
