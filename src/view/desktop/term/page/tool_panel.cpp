#include "view/desktop/term/page/tool_panel.h"

#include "view/common/focus_return.h"
#include "view/desktop/term/page/panel_drag_placeholder.h"
#include "view/desktop/term/page/panel_tools.h"
#include "view/desktop/term/page/widget_retirement.h"
#include "view/desktop/term/term_state.h"

#include <initializer_list>

ToolPanel::ToolPanel(TermState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_dragBlock(new PanelDragPlaceholder(this)), m_box(new QWidget(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFixedWidth(0);
    m_animation.setDuration(kAnimationMs);
    m_animation.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { setBoxWidth(value.toInt()); });
    // A panel open with the page took the focus from no one.
    m_open = targetWidth() > 0;
    for (ObservableBase *observed : std::initializer_list<ObservableBase *>{
             &state.panelWidth, &state.panelDragging, &state.panelView, &state.activeMainKey, &state.mainTerms})
        connect(observed, &ObservableBase::changed, this, &ToolPanel::follow);
    follow();
    // A new page shows an open panel at its width at once.
    m_animation.stop();
    setBoxWidth(targetWidth());
}

int ToolPanel::targetWidth() const
{
    return m_state.mainTerms.find(m_state.activeMainKey.value()) ? int(m_state.panelWidth.value()) : 0;
}

void ToolPanel::follow()
{
    const bool dragging = m_state.panelDragging.value();
    m_dragBlock->setVisible(dragging);
    followFocus(targetWidth() > 0);
    followContent(m_state.mainTerms.find(m_state.activeMainKey.value()));
    if (dragging) {
        m_animation.stop();
        setBoxWidth(int(m_state.panelWidth.value()));
        return;
    }
    const int target = targetWidth();
    if (m_animation.state() == QAbstractAnimation::Running && m_animation.endValue() == target)
        return place();
    m_animation.stop();
    if (target == m_boxWidth)
        return place();
    m_animation.setStartValue(m_boxWidth);
    m_animation.setEndValue(target);
    m_animation.start();
}

// Rebuilt only when the view or the session changes, so a tool keeps its own state otherwise.
void ToolPanel::followContent(const std::shared_ptr<TermModel> &session)
{
    const PanelView view = m_state.panelView.value();
    const QString id = session ? session->id : QString();
    if (bool(m_content) == bool(session) && id == m_contentSession && view == m_contentView)
        return;
    WidgetRetirement::retire(m_content);
    m_contentSession = id;
    m_contentView = view;
    m_content = session ? PanelTools::toolFor(view, session, m_box) : nullptr;
    if (m_content)
        m_content->show();
}

// The panel is a layer beside the terminal: the widget it took the focus from has it back as soon
// as the panel begins to close.
void ToolPanel::followFocus(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    if (open)
        FocusReturn::opening(m_box);
    else
        FocusReturn::closing(m_box);
}

void ToolPanel::setBoxWidth(int width)
{
    m_boxWidth = width;
    place();
}

void ToolPanel::place()
{
    const bool dragging = m_state.panelDragging.value();
    setFixedWidth(m_boxWidth + (dragging ? 0 : rightMargin()));
    // Closed, it is hidden too, so that neither typing nor the tab chain reaches its fields.
    m_box->setVisible(!dragging && (m_open || m_boxWidth > 0));
    m_dragBlock->setGeometry(0, 0, m_boxWidth, height());
    m_box->setGeometry(0, kTopMargin, m_boxWidth, qMax(0, height() - kTopMargin - kBottomMargin));
    if (m_content)
        m_content->setGeometry(0, 0, contentWidth(), m_box->height());
}

void ToolPanel::resizeEvent(QResizeEvent *)
{
    place();
}

int ToolPanel::rightMargin() const
{
    return m_state.panelWidth.value() > 0 ? kOpenRightMargin : 0;
}

int ToolPanel::contentWidth() const
{
    const double width = m_state.panelWidth.value();
    return int(width > 0 ? width : kClosedContentWidth);
}
