/*
 * Mirrors the observable message list as a column of entry widgets and scrolls to the newest one.
 * Changes start one of two single-shot timers: m_frame leads to sync, which adds and updates
 * entries, and m_scrollDelay leads to scrollToEnd, which syncs first and then animates the scroll
 * bar. Entry i always belongs to message i, which holds because messages are never removed or
 * reordered.
 */
#include "view/desktop/ai/ai_message_list.h"

#include "view/desktop/ai/ai_message_entry.h"
#include "view/desktop/ai/ai_state.h"

#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>

AiMessageList::AiMessageList(AiState &state, QWidget *parent)
    : QScrollArea(parent)
    , m_state(state)
    , m_content(new QWidget)
    , m_column(new QVBoxLayout(m_content))
    , m_scroll(new QPropertyAnimation(verticalScrollBar(), "value", this))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    m_column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_column->setSpacing(0);
    // The stretch stays last and takes up spare height, so a short conversation sits at the top.
    m_column->addStretch();
    setWidget(m_content);
    m_scroll->setDuration(kScrollMs);
    m_scroll->setEasingCurve(QEasingCurve::OutCubic);
    m_frame.setSingleShot(true);
    m_frame.setInterval(kFrameMs);
    m_scrollDelay.setSingleShot(true);
    m_scrollDelay.setInterval(kScrollDelayMs);
    connect(&m_frame, &QTimer::timeout, this, &AiMessageList::sync);
    connect(&m_scrollDelay, &QTimer::timeout, this, &AiMessageList::scrollToEnd);
    // The range follows the layout, which may settle after the scroll began: the end moves with it.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (m_scroll->state() == QAbstractAnimation::Running)
            m_scroll->setEndValue(maximum);
    });
    connect(&state.messages, &ObservableBase::changed, &m_frame, [this] {
        // A running timer is not restarted; otherwise a steady stream of events would keep pushing
        // the update back.
        if (!m_frame.isActive())
            m_frame.start();
    });
    connect(&state.scrollToEnd, &ObservableBase::changed, &m_scrollDelay, [this] {
        if (!m_scrollDelay.isActive())
            m_scrollDelay.start();
    });
    // Creates entries for messages that are already there, such as the welcome message.
    sync();
}

void AiMessageList::sync()
{
    // This pass takes up whatever the pending timer was waiting for, so a direct call saves the
    // later one.
    m_frame.stop();
    const QList<AiMessage> &messages = m_state.messages.value();
    for (qsizetype i = m_entries.size(); i < messages.size(); ++i) {
        auto *entry = new AiMessageEntry(messages.at(i), m_content);
        entry->setMaxBubbleWidth(bubbleWidth());
        // The last item is the stretch, so count() - 1 puts the entry just before it.
        m_column->insertWidget(m_column->count() - 1, entry);
        m_entries.append(entry);
    }
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (m_entries.at(i)->message() != messages.at(i).message)
            m_entries.at(i)->setMessage(messages.at(i).message);
    }
}

void AiMessageList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    for (AiMessageEntry *entry : m_entries)
        entry->setMaxBubbleWidth(bubbleWidth());
}

// A share of the whole window's width, capped by the room in the list. For a window of 1000 and a
// viewport of 400 that is min(700, 380) = 380. The lower bound of 1 matters because the bubble
// skips fitting for widths of 0 or less.
int AiMessageList::bubbleWidth() const
{
    const int share = int(window()->width() * kBubbleWidthShare);
    return qMax(1, qMin(share, viewport()->width() - 2 * kMargin));
}

void AiMessageList::scrollToEnd()
{
    // Layout first, so the end is where the newest text is.
    sync();
    m_column->activate();
    // Starting again from the current position lets a scroll under way turn to the new end without
    // a jump.
    m_scroll->stop();
    m_scroll->setStartValue(verticalScrollBar()->value());
    m_scroll->setEndValue(verticalScrollBar()->maximum());
    m_scroll->start();
}
