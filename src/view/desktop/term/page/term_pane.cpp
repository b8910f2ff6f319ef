#include "view/desktop/term/page/term_pane.h"

#include "view/desktop/term/page/empty_pane_state.h"
#include "view/desktop/term/page/term_tab.h"
#include "view/desktop/term/page/widget_retirement.h"
#include "view/desktop/term/term_state.h"
#include "view/desktop/term/widget/term_widget.h"

#include <QVBoxLayout>

TermPane::TermPane(int pane, TermState &state, QWidget *parent)
    : QWidget(parent), m_pane(pane), m_state(state), m_tab(new TermTab(pane, this))
{
    // The page shares the row by its own ratios, not by what the panes would like.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tab);
    connect(&state.terms(pane), &ObservableBase::changed, this, &TermPane::followTerms);
    followTerms();
}

// The terminal view lives while the pane has sessions and shows whichever is active itself.
void TermPane::followTerms()
{
    const bool hasTerms = !m_state.terms(m_pane).isEmpty();
    if (m_body && hasTerms == bool(qobject_cast<TermWidget *>(m_body)))
        return;
    // Quick connect's click may have opened the first session.
    WidgetRetirement::retire(m_body);
    m_body = hasTerms ? static_cast<QWidget *>(new TermWidget(m_pane, this)) : new EmptyPaneState(this);
    layout()->addWidget(m_body);
}
