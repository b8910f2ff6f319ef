/*
 * Keeps the open terminal sessions in two ordered maps, one per pane, and changes them together
 * with the active ids, the panel width and the shared font in one observable state. Opening stamps
 * the stored host, puts the session in its map, makes it active and then connects. Closing takes
 * the session out of the map first, then ends it and picks a new active tab. Both maps report
 * their changes to one handler, which publishes the total of open sessions. Lookups by id for
 * splitting and duplicating, as well as tab switching, work on the main pane alone.
 */
#include "view/desktop/term/term_logic.h"

#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/model/host_model.h"
#include "core/term/terminal_emulator.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/menu/open_term_count.h"
#include "view/desktop/term/term_clipboard.h"

#include <QDateTime>
#include <QDebug>
#include <QMetaMethod>
#include <QTimer>
#include <QUuid>

#include <utility>

namespace {

const QString kIdSeparator = QStringLiteral("&&");
const QString kDefaultFontFamily = QStringLiteral("默认");
// Shared by two messages: an id that was not found and an id that was removed differ only in their
// ending.
const QString kNotFoundBefore = QStringLiteral("Term with key ");
const QString kNotFoundAfter = QStringLiteral(" not found.");
const QString kClientClosedBefore = QStringLiteral("SSH client for term ");
const QString kShellClosedBefore = QStringLiteral("SSH session for term ");
const QString kClosedAfter = QStringLiteral(" closed.");
const QString kRemovedAfter = QStringLiteral(" removed from terms.");
const QString kNoTermsToSwitch = QStringLiteral("No terms available to switch.");
const QString kSwitchedToNext = QStringLiteral("Switched to next term: ");
const QString kSwitchedToPrevious = QStringLiteral("Switched to previous term: ");

void console(const QString &text)
{
    // noquote() prints the text as it is; qInfo() would otherwise put quotes around a QString and
    // escape characters in it.
    qInfo().noquote() << text;
}

} // namespace

// m_shortcuts holds on to parts set up before it: `state` and m_configService are declared earlier
// in the class, so they are constructed first. Keep that order when adding members.
TermLogic::TermLogic(Clipboard clipboard)
    : m_hostService(Locator::getOrPut<HostServiceLogic>()),
      m_configService(Locator::getOrPut<ConfigServiceLogic>()),
      m_indexState(Locator::getOrPut<IndexLogic>().state()), m_openTermCount(Locator::getOrPut<OpenTermCount>()),
      m_shortcuts(m_configService, state.keyBindings),
      m_clipboard(clipboard ? std::move(clipboard) : TermClipboard::copy)
{
    // Called only so that the service is in the locator; the result is not used here.
    Locator::getOrPut<CertificateServiceLogic>();
    for (TermMap *pane : {&state.mainTerms, &state.splitTerms})
        connect(pane, &ObservableBase::changed, this, &TermLogic::countOpenTerms);
    followFontSettings();
}

// Sessions go before the locator's other objects they use, so none outlives its services.
TermLogic::~TermLogic()
{
    // ids() returns a separate list, so removing entries does not disturb the loop. The pointer
    // that remove() returns keeps the session alive until closeSession() is done with it.
    for (int pane : {TermState::kMainPane, TermState::kSplitPane})
        for (const QString &id : state.terms(pane).ids())
            closeSession(*state.terms(pane).remove(id));
}

void TermLogic::onInit()
{
    loadFontFamilyTerm();
    createShortcutsModel();
}

// The sessions share one font; a change on the settings page reaches the open ones.
void TermLogic::followFontSettings()
{
    // Only later changes arrive through these connections; the family's first value is loaded by
    // onInit().
    const ConfigValues &values = m_configService.state.values;
    connect(&values.observe(config_key::termFontSize), &ObservableBase::changed, this,
            [this, &values] { setFontSize(values.get(config_key::termFontSize)); });
    connect(&values.observe(config_key::fontFamilyTerm), &ObservableBase::changed, this,
            &TermLogic::loadFontFamilyTerm);
}

// The order matters: the session is in its map before its id becomes active, so whoever reacts to
// the new active id can find it, and both happen before the connection starts.
std::shared_ptr<TermModel> TermLogic::createTerm(std::shared_ptr<HostModel> host, int pane)
{
    const QString id = newTermId(*host);
    std::shared_ptr<TermModel> model = newTerm(stampLastConnection(std::move(host)), id);
    state.terms(pane).put(id, model);
    state.activeKey(pane).set(id);
    // Tested after the put, so a session opened in the split pane already counts and these
    // settings are skipped for it. They apply only to a main tab opened while nothing is split.
    if (state.splitTerms.isEmpty())
        applyPanelSettings();
    model->reConnect(*this);
    // Storing it again tells the pane's views; its status is the connection's from here on.
    state.terms(pane).put(id, model);
    return model;
}

QString TermLogic::newTermId(const HostModel &host)
{
    // The fresh UUID keeps two tabs on the same host apart. For host id 7 and user root the id
    // reads <uuid>&&7_root.
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + kIdSeparator + host.id + QLatin1Char('_') +
           host.username;
}

std::shared_ptr<TermModel> TermLogic::newTerm(std::shared_ptr<HostModel> host, const QString &id)
{
    return std::make_shared<TermModel>(std::make_unique<TerminalEmulator>(kColumns, kRows, kScrollback),
                                       std::move(host), id, nullptr);
}

// A tab's copy of its host may be older than the stored host, which the user may have edited
// or deleted since: the stored record gets the new time, and a deleted host stays deleted (its
// session still opens from the copy it was given).
std::shared_ptr<HostModel> TermLogic::stampLastConnection(std::shared_ptr<HostModel> host)
{
    console(host->toString());
    const std::shared_ptr<HostModel> stored = m_hostService.getHostById(host->id);
    if (!stored)
        return host;
    // The time is set on a copy, so the object that getHostById() handed out is not changed behind
    // the back of its other holders.
    auto stamped = std::make_shared<HostModel>(*stored);
    stamped->lastConnection = QDateTime::currentDateTime();
    m_hostService.updateHost(stamped);
    return stamped;
}

// A setting that holds no switch leaves the panel or the menu as it is.
void TermLogic::applyPanelSettings()
{
    const ConfigValues &values = m_configService.state.values;
    // Opening uses the fixed kPanelWidth of 350, not the width the user last dragged to; a setting
    // of false closes the panel.
    if (const Result<bool> open = values.read(config_key::termAutoOpenPanel))
        state.panelWidth.set(open.value() ? TermState::kPanelWidth : 0);
    const Result<bool> close = values.read(config_key::termAutoCloseMenu);
    // Only a setting of true acts here; false leaves the menu at its present width.
    if (close && close.value())
        m_indexState.menuWidth.set(0);
}

// The main pane is searched first. The pane where the session was found is remembered, because
// after the removal it can no longer be looked up, yet the active tab of that pane may have to
// move.
void TermLogic::closeTerm(const QString &id)
{
    int pane = TermState::kMainPane;
    std::shared_ptr<TermModel> model = state.mainTerms.find(id);
    if (!model) {
        pane = TermState::kSplitPane;
        model = state.splitTerms.find(id);
    }
    if (!model) {
        console(kNotFoundBefore + id + kNotFoundAfter);
        return;
    }
    state.mainTerms.remove(id);
    state.splitTerms.remove(id);
    // `model` still holds the session after both maps have let go of it, so it can be closed here.
    // Listeners of the maps have already seen it leave.
    closeSession(*model);
    moveActiveAfterClose(id, pane);
}

// Also abandons an attempt that is still connecting.
void TermLogic::closeSession(TermModel &model)
{
    model.close();
    console(kClientClosedBefore + model.id + kClosedAfter);
    console(kShellClosedBefore + model.id + kClosedAfter);
    console(kNotFoundBefore + model.id + kRemovedAfter);
}

// Must run after the removal, so that the first id belongs to a tab that is still open. Closing a
// tab in the background changes nothing.
void TermLogic::moveActiveAfterClose(const QString &id, int pane)
{
    TermMap &terms = state.terms(pane);
    if (state.activeKey(pane).value() != id || terms.isEmpty())
        return;
    state.activeKey(pane).set(terms.ids().first());
}

// Split sessions stay open. With tabs A, B, C, A active and C kept, closing A makes B active and
// closing B makes C active, so the kept tab ends up active. An id that is not in the main pane
// closes every main tab.
void TermLogic::closeOtherTerms(const QString &id)
{
    for (const QString &other : state.mainTerms.ids())
        if (other != id)
            closeTerm(other);
}

void TermLogic::splitTerm(const QString &id)
{
    std::shared_ptr<TermModel> model = findMain(id);
    if (!model)
        return;
    // The menu is closed here whatever the settings say, since createTerm() does not apply them
    // for the split pane.
    m_indexState.menuWidth.set(0);
    createTerm(model->host, TermState::kSplitPane);
}

void TermLogic::copyTerm(const QString &id)
{
    // The copy is a new session with its own id and connection; only the host is shared with the
    // original tab.
    if (std::shared_ptr<TermModel> model = findMain(id))
        createTerm(model->host, TermState::kMainPane);
}

void TermLogic::copyIp(const QString &id)
{
    std::shared_ptr<TermModel> model = findMain(id);
    if (model)
        m_clipboard(model->host->ipAddress);
}

// Returns null after logging when the id is not in the main pane, even if the split pane holds it;
// callers must check.
std::shared_ptr<TermModel> TermLogic::findMain(const QString &id)
{
    std::shared_ptr<TermModel> model = state.mainTerms.find(id);
    if (!model)
        console(kNotFoundBefore + id + kNotFoundAfter);
    return model;
}

void TermLogic::switchToNextTerm()
{
    switchBy(1, kSwitchedToNext);
}

void TermLogic::switchToPreviousTerm()
{
    switchBy(-1, kSwitchedToPrevious);
}

// An active id that no tab holds counts as the position before the first tab.
void TermLogic::switchBy(int step, const QString &message)
{
    const QStringList ids = state.mainTerms.ids();
    if (ids.isEmpty()) {
        console(kNoTermsToSwitch);
        return;
    }
    const qsizetype count = ids.size();
    const qsizetype at = ids.indexOf(state.activeMainKey.value());
    // Adding count keeps the sum from going negative before the remainder. With 3 tabs, next from
    // index 2 gives (2+1+3)%3 = 0 and previous from 0 gives (0-1+3)%3 = 2. With no active tab
    // (-1), next gives 0; previous first raises -1 to 0 and so reaches the last tab, 2.
    const qsizetype next = ((at < 0 && step < 0 ? 0 : at) + step + count) % count;
    state.activeMainKey.set(ids.at(next));
    console(message + ids.at(next));
}

void TermLogic::openRight(PanelView view)
{
    state.panelAnimating.set(true);
    QTimer::singleShot(kPanelAnimationMs, this, [this] { state.panelAnimating.set(false); });
    const double target = state.panelTargetWidth.value();
    if (view == state.panelView.value()) {
        // The tool already shown toggles. A panel at any width other than the target, say 200
        // against 350, goes to the target instead of closing.
        state.panelWidth.set(state.panelWidth.value() == target ? 0 : target);
        return;
    }
    if (state.panelWidth.value() == 0) {
        state.panelView.set(view);
        state.panelWidth.set(target);
        return;
    }
    // Changing tools closes the panel first and swaps the view one animation time later, so the
    // old tool stays in place while the panel shrinks. The target width is read again then, as it
    // may have changed meanwhile.
    state.panelWidth.set(0);
    QTimer::singleShot(kPanelAnimationMs, this, [this, view] {
        state.panelView.set(view);
        state.panelWidth.set(state.panelTargetWidth.value());
    });
}

void TermLogic::setFontSize(double size)
{
    // Sizes below the minimum are raised to it: 4 becomes 6.
    state.fontSize.set(qMax(size, TermState::kMinFontSize));
}

// A setting that holds no text leaves the family as it is.
void TermLogic::loadFontFamilyTerm()
{
    if (const Result<QString> family = m_configService.state.values.read(config_key::fontFamilyTerm))
        useFontFamily(family.value());
}

void TermLogic::useFontFamily(const QString &family)
{
    // The settings store this label for the default choice; it is turned into the empty family,
    // which the state defines as the default font list.
    if (family == kDefaultFontFamily) {
        state.fontFamily.set(QString());
        return;
    }
    state.fontFamily.set(family);
    console(family);
}

void TermLogic::createShortcutsModel(ShortcutStore::Done done)
{
    m_shortcuts.createShortcutsModel(std::move(done));
}

void TermLogic::updateShortcutModel(qsizetype index, ShortcutModel binding, ShortcutStore::Done done)
{
    m_shortcuts.updateShortcutModel(index, std::move(binding), std::move(done));
}

// Queued, so a listener never runs inside the session's output path; with nobody listening, output
// costs no event.
void TermLogic::add(const QStringList &event)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&TermLogic::dataWritten)))
        return;
    // The lambda holds its own copy of the event, since the caller's list may be gone when the
    // queued call runs. With `this` as context, the call is dropped if the object is destroyed
    // first.
    QMetaObject::invokeMethod(this, [this, event] { emit dataWritten(event); }, Qt::QueuedConnection);
}

void TermLogic::countOpenTerms()
{
    // Counts both panes afresh on each notification, so replacing a session under its id leaves
    // the number right.
    m_openTermCount.count.set(int(state.mainTerms.size() + state.splitTerms.size()));
}
