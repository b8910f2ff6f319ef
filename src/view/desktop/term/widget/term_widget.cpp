/*
 * Binds one pane to the shared terminal state. A change of the active key, the pane's sessions,
 * the panel animation or the shown session's status leads to rebuild(), which switches the view to
 * the active session and decides which layers are visible. The terminal view and its notice are
 * created together for the first session and reused afterwards, so both are null before that.
 * Style, theme and background have handlers of their own, since they alter the view without
 * switching the session.
 */
#include "view/desktop/term/widget/term_widget.h"

#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "core/model/term_model.h"
#include "core/session/term_output_pipeline.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/term/term_clipboard.h"
#include "view/desktop/term/term_logic.h"
#include "view/terminal/terminal_view.h"
#include "view/desktop/term/widget/disconnected_notice.h"
#include "view/desktop/term/widget/new_features_carousel.h"
#include "view/desktop/term/widget/term_click_menu.h"
#include "view/desktop/term/widget/term_font_setting.h"
#include "view/desktop/term/widget/term_font.h"
#include "view/desktop/term/widget/term_hint_box.h"
#include "view/desktop/term/widget/term_placeholder.h"

#include <utility>

namespace {

const QList<FeatureItem> kNewFeatures{
    {QStringLiteral("终端AI翻译"), QStringLiteral("AI加持，快人一倍。(需在设置中开启快捷提示)"),
     QStringLiteral("static/img/new_features/auto_term.svg")},
    {QStringLiteral("监控优化"), QStringLiteral("支持查看进程详细信息"), QStringLiteral("static/img/new_features/sc.svg")},
    {QStringLiteral("SFTP文件夹上传"), QStringLiteral("支持文件夹上传"),
     QStringLiteral("static/img/new_features/upload_folder.svg")},
};

} // namespace

// The key handler takes a reference to the hint box, so m_hints must stay declared before m_keys:
// members are initialised in declaration order.
TermWidget::TermWidget(int pane, QWidget *parent)
    : QWidget(parent),
      m_pane(pane),
      m_logic(Locator::getOrPut<TermLogic>()),
      m_actions(m_logic, Locator::getOrPut<AiLogic>()),
      m_placeholder(new TermPlaceholder(this)),
      m_hints(new TermHintBox([this] { return session(); }, this)),
      m_keys(m_logic, *m_hints, [this] { return session(); },
             [this](const QString &name, const std::shared_ptr<TermModel> &session) { scheduleAction(name, session); })
{
    start();
}

// The view goes before the session it paints.
TermWidget::~TermWidget()
{
    // Members are destroyed before the QWidget base deletes its children, so without this line
    // m_shown would let go of the terminal while the view still refers to it.
    delete m_view;
}

// The pane, panel, font, theme and background rebuild or restyle the view.
void TermWidget::subscribe()
{
    TermState &state = m_logic.state;
    connect(&state.activeKey(m_pane), &ObservableBase::changed, this, &TermWidget::rebuild);
    connect(&state.terms(m_pane), &ObservableBase::changed, this, &TermWidget::rebuild);
    connect(&state.panelAnimating, &ObservableBase::changed, this, &TermWidget::rebuild);
    connect(&state.fontSize, &ObservableBase::changed, this, &TermWidget::applyStyle);
    connect(&state.fontFamily, &ObservableBase::changed, this, &TermWidget::applyStyle);
    connect(&AppGlobals::shared().backGroundImg, &ObservableBase::changed, this, &TermWidget::applyBackground);
    connect(&AppGlobals::shared().mainThemeModel, &ObservableBase::changed, this, [this] {
        if (m_notice)
            m_notice->update();
    });
    connect(&Locator::getOrPut<CurrentTermTheme>().currentThemeName, &ObservableBase::changed, this, &TermWidget::applyTheme);
}

void TermWidget::start()
{
    // Subscribing comes first so that a font size or family set by the loads below reaches
    // applyStyle() through the change signals.
    subscribe();
    rebuild();
    loadConfig();
    m_logic.loadFontFamilyTerm();
    NewFeaturesCarousel::show(kNewFeatures);
}

std::shared_ptr<TermModel> TermWidget::session() const
{
    return m_logic.state.terms(m_pane).find(m_logic.state.activeKey(m_pane).value());
}

void TermWidget::loadConfig()
{
    TermFontSetting(m_logic).load();
}

void TermWidget::rebuild()
{
    const std::shared_ptr<TermModel> active = session();
    // With no active session m_shown is left as it is and the view is merely hidden below, so the
    // view keeps a terminal to refer to.
    if (active && active != m_shown)
        follow(active);
    const bool animating = m_logic.state.panelAnimating.value();
    m_placeholder->setVisible(animating);
    if (!m_view)
        return;
    m_view->setVisible(active && !animating);
    const bool lost = active && active->status.value() == TermStatus::Disconnected;
    // The frame is updated just before the notice appears over it; while the notice is visible,
    // later rebuilds skip this.
    if (lost && !m_notice->isVisible())
        m_view->updateFrame();
    m_notice->setVisible(lost);
    // The order of these calls is the stacking order: the notice goes above the view, and the
    // hints above both.
    m_notice->raise();
    m_hints->raise();
    applyStyle();
    layoutLayers();
}

void TermWidget::follow(std::shared_ptr<TermModel> session)
{
    // Dropped first, so a status change in the session being left no longer rebuilds this pane.
    disconnect(m_statusWatch);
    // The session left may go with its emulator once let go: the view leaves it first.
    const std::shared_ptr<TermModel> left = std::exchange(m_shown, std::move(session));
    m_statusWatch = connect(&m_shown->status, &ObservableBase::changed, this, &TermWidget::rebuild);
    // The local pointer to the old session is still in scope here, so its emulator outlives the
    // switch to the new one.
    if (m_view)
        return m_view->setTerminal(m_shown->terminal);
    mountView(m_shown->terminal);
}

// Runs once, for the pane's first session; after that follow() only swaps the terminal. For this
// reason the callbacks capture no session but look up the current one when they fire.
void TermWidget::mountView(TerminalEmulator &term)
{
    m_view = new TerminalView(term, this);
    m_view->setKeyCallback([this](QKeyEvent *event) { return handleKeyEvent(event); });
    m_view->setInsertCallback([this](const QString &text, const QRect &inView, const QRect &inWindow) {
        m_hints->typed(text, inView, inWindow);
    });
    m_view->setSelectionFinishedCallback([this](const QString &text) { copySelection(text); });
    m_view->setRightClickCallback([this](const QPoint &position) { rightClick(position); });
    m_view->setMiddleClickCallback([this](const QPoint &) {
        if (const std::shared_ptr<TermModel> active = session())
            TermClipboard::pasteSelectionInto(active->terminal);
    });
    TermFrameClock &clock = m_view->frameClock();
    // Highlights the session the view paints, not the active one, which is null once the pane
    // holds none.
    clock.setPass(TermFrameClock::Stage::Highlight, [this](const TermChangedLines &changed) {
        if (m_shown)
            m_shown->output().highlight(changed);
    });
    clock.setPass(TermFrameClock::Stage::Show, [this](const TermChangedLines &) { refreshNotice(); });
    m_notice = new DisconnectedNotice(m_view, this);
    // Calls to these three before the view existed did nothing, so they now bring it up to the
    // current settings.
    applyTheme();
    applyBackground();
    applyStyle();
}

void TermWidget::applyStyle()
{
    if (!m_view)
        return;
    const TermState &state = m_logic.state;
    const TerminalTextStyle style = TermFont::style(state.fontSize.value(), state.fontFamily.value());
    // rebuild() comes through here every time, so a style equal to the present one is not set
    // again.
    if (m_view->textStyle() != style)
        m_view->setTextStyle(style);
}

void TermWidget::applyTheme()
{
    if (m_view)
        m_view->setTheme(Locator::getOrPut<CurrentTermTheme>().currentTheme());
}

// A window picture shows through the terminal's background.
void TermWidget::applyBackground()
{
    // The background is either fully opaque (1, no picture) or fully transparent (0, a picture is
    // set), with nothing in between.
    if (m_view)
        m_view->setBackgroundOpacity(AppGlobals::shared().backGroundImg.value().isEmpty() ? 1 : 0);
}

void TermWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void TermWidget::layoutLayers()
{
    // The layers share one rectangle, so a caret position given in the view's coordinates also
    // fits the hint layer. The view is null until the first session, hence the check.
    for (QWidget *layer : {static_cast<QWidget *>(m_view), static_cast<QWidget *>(m_placeholder),
                           static_cast<QWidget *>(m_hints)}) {
        if (layer)
            layer->setGeometry(rect());
    }
    if (!m_notice)
        return;
    // The notice is centred and never wider than the pane: a size hint of 400 gives x 300 in a
    // pane 1000 wide, but a width of 300 at x 0 in a pane 300 wide.
    const int width = qMin(m_notice->sizeHint().width(), this->width());
    m_notice->setGeometry((this->width() - width) / 2, (height() - m_notice->height()) / 2, width, m_notice->height());
    m_notice->refreshBackdrop();
}

void TermWidget::copySelection(const QString &text)
{
    if (text.isEmpty())
        return;
    TermClipboard::select(text);
    // A setting that cannot be read counts as off, which leaves the text with select() alone.
    const Result<bool> selectCopy = Locator::getOrPut<ConfigServiceLogic>().state.values.read(config_key::selectCopy);
    if (selectCopy && selectCopy.value())
        TermClipboard::copy(text);
}

void TermWidget::rightClick(const QPoint &position)
{
    // The typed text and hints are dropped even when the pane has no session to handle the click.
    m_hints->resetCommand();
    if (const std::shared_ptr<TermModel> active = session())
        TermClickMenu::press(this, active, m_view->mapToGlobal(position), m_actions);
}

// An action runs on after this view has gone: it needs nothing of the view.
void TermWidget::scheduleAction(const QString &name, const std::shared_ptr<TermModel> &session)
{
    // Queued, so the action runs after the key event has been answered. The context object is
    // m_logic and not this widget, and the lambda holds copies of the actions, the name and the
    // session pointer, so closing the pane in between does not cancel the action and the session
    // lives until it has run.
    QMetaObject::invokeMethod(
        &m_logic, [actions = m_actions, name, session] { actions.run(name, session); }, Qt::QueuedConnection);
}

void TermWidget::refreshNotice()
{
    // Called on every frame, so it does nothing unless the notice is on screen.
    if (isVisible() && m_notice && m_notice->isVisible())
        m_notice->refreshBackdrop();
}
