/*
 * Lays out the terminal page and keeps it in step with TermState. A change of either pane's
 * sessions, the active main key or the panel width runs follow, which sets what is visible and
 * which status bar is shown. The pane shares take a separate path: the divider changes mainRatio
 * in pageState, and followShares turns it into stretch factors. Wishes for the keyboard from both
 * tab strips and from TermLogic meet in focusTerminal.
 */
#include "view/desktop/term/page/term_page.h"

#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/term/page/pane_divider.h"
#include "view/desktop/term/page/panel_drag_handle.h"
#include "view/desktop/term/page/panel_tools.h"
#include "view/desktop/term/page/term_pane.h"
#include "view/desktop/term/page/term_tab.h"
#include "view/desktop/term/page/tool_panel.h"
#include "view/desktop/term/page/widget_retirement.h"
#include "view/desktop/term/term_logic.h"
#include "view/terminal/terminal_view.h"
#include "view/desktop/term/widget/term_widget.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>

TermPage::TermPage(QWidget *parent)
    : QWidget(parent), m_state(Locator::getOrPut<TermLogic>().state), m_column(new QVBoxLayout(this)), m_row(new QHBoxLayout),
      m_main(new TermPane(TermState::kMainPane, m_state, this)), m_divider(new PaneDivider(this)),
      m_split(new TermPane(TermState::kSplitPane, m_state, this)), m_handle(new PanelDragHandle(m_state, this)),
      m_tool(new ToolPanel(m_state, this))
{
    Locator::getOrPut<AiLogic>();
    Locator::getOrPut<ConfigServiceLogic>();
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addLayout(m_row, 1);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addWidget(m_main);
    m_row->addWidget(m_divider);
    m_row->addWidget(m_split);
    m_row->addWidget(m_handle, 0, Qt::AlignVCenter);
    m_row->addWidget(m_tool);
    // The window's width is read at each step, so a resized window is taken into account. The step
    // goes through pageState, and the layout follows from its change signal.
    connect(m_divider, &PaneDivider::dragged, this,
            [this](qreal delta) { pageState.dragDivider(delta, window()->width()); });
    connect(&pageState.mainRatio, &ObservableBase::changed, this, &TermPage::followShares);
    for (TermPane *pane : {m_main, m_split})
        connect(pane->tab(), &TermTab::keysWanted, this, &TermPage::focusTerminal);
    connect(&Locator::getOrPut<TermLogic>(), &TermLogic::keysWanted, this, &TermPage::focusTerminal);
    for (ObservableBase *observed : std::initializer_list<ObservableBase *>{
             &m_state.mainTerms, &m_state.splitTerms, &m_state.activeMainKey, &m_state.panelWidth})
        connect(observed, &ObservableBase::changed, this, &TermPage::follow);
    // The connections above report later changes only, so the starting state is applied by hand.
    follow();
    followShares();
}

void TermPage::follow()
{
    const bool split = !m_state.splitTerms.isEmpty();
    m_divider->setVisible(split);
    m_split->setVisible(split);
    m_handle->setVisible(m_state.panelWidth.value() > 0);
    // The result may be null, which isSerial and followStatusBar both accept. The tool panel then
    // stays visible, since only a serial session hides it.
    const std::shared_ptr<TermModel> session = m_state.mainTerms.find(m_state.activeMainKey.value());
    m_tool->setVisible(!isSerial(session));
    followStatusBar(session);
}

void TermPage::followShares()
{
    // TermPane ignores its width hint, so the factors decide the split: ratios of 0.6 and 0.4
    // become 60 and 40.
    m_row->setStretchFactor(m_main, TermPageState::flex(pageState.mainRatio.value()));
    m_row->setStretchFactor(m_split, TermPageState::flex(pageState.splitRatio()));
}

// The bar belongs to one session: another active session gets a bar of its own. A serial session has one
// too, for its reconnect button.
void TermPage::followStatusBar(const std::shared_ptr<TermModel> &session)
{
    const bool shown = bool(session);
    const QString id = shown ? session->id : QString();
    // follow also runs at each step of a panel resize; without this test every step would build a
    // new bar. The QPointer turns null if the bar is deleted elsewhere, and then a new one is
    // made.
    if (bool(m_statusBar) == shown && id == m_statusSession)
        return;
    WidgetRetirement::retire(m_statusBar);
    // Stored before the return below, so an empty id goes with having no session.
    m_statusSession = id;
    if (!shown)
        return;
    m_statusBar = PanelTools::statusBarFor(session, this);
    m_column->addWidget(m_statusBar);
}

// Once the panes have followed the action: the terminal shows whichever session is active.
void TermPage::focusTerminal(int pane)
{
    // With the page as context object, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this, pane] {
        // The pane asked for is tried first and then the other one, which relies on the pane
        // numbers being 0 and 1: pane 1 gives 1, 0.
        for (const int candidate : {pane, 1 - pane}) {
            const auto *terminal = qobject_cast<TermWidget *>((candidate == TermState::kSplitPane ? m_split : m_main)->body());
            // The cast gives null for a pane that shows quick connect, and such a pane is passed
            // over.
            if (!terminal || m_state.activeKey(candidate).value().isEmpty())
                continue;
            // The first pane with an active session ends the search, even if it has no view to
            // focus.
            if (terminal->terminalView())
                terminal->terminalView()->setFocus(Qt::OtherFocusReason);
            return;
        }
    });
}

bool TermPage::isSerial(const std::shared_ptr<TermModel> &session)
{
    return session && session->host->isSerial();
}
