/*
 * Stacks entry widgets in a column and turns mouse events on them into a reorder request. An event
 * filter on each entry feeds press(), drag() and drop(), which share m_from, the index of the held
 * entry, and m_slot, the slot under the pointer; both are -1 when idle. The list does not reorder
 * itself: it emits moved() and waits for setEntries() to bring the new order.
 */
#include "view/desktop/hosts/add_tabs/chain_list.h"

#include "view/desktop/hosts/add_tabs/chain_entry.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kLineWidth = 2;
}

ChainList::ChainList(QWidget *parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(kSpacing);
}

void ChainList::setEntries(const QList<QWidget *> &entries)
{
    // A drag in progress refers to the old entries by index, so it must end before they are
    // replaced.
    endDrag();
    // A drop or a close button of an old entry lands here while that entry still handles it.
    for (QWidget *old : std::as_const(m_entries)) {
        old->removeEventFilter(this);
        // Deletion waits for the event loop; hiding takes the old entry out of the layout and out
        // of sight at once.
        old->hide();
        old->deleteLater();
    }
    m_entries = entries;
    for (QWidget *entry : m_entries) {
        m_column->addWidget(entry);
        entry->installEventFilter(this);
        entry->setCursor(Qt::OpenHandCursor);
    }
}

bool ChainList::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *entry = qobject_cast<QWidget *>(watched);
    if (!entry || !m_entries.contains(entry))
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // The event's position is relative to the entry, while slotAt() compares with entry geometry
    // in the list's coordinates.
    const QPoint here = entry->mapTo(this, mouse->position().toPoint());
    if (type == QEvent::MouseButtonPress)
        return mouse->button() == Qt::LeftButton && press(entry, here);
    if (type == QEvent::MouseMove)
        return drag(here);
    return drop(here);
}

bool ChainList::press(QWidget *entry, QPoint at)
{
    m_from = int(m_entries.indexOf(entry));
    m_pressedAt = at;
    return true;
}

bool ChainList::drag(QPoint at)
{
    if (m_from < 0)
        return false;
    // A small movement still counts as a click. Once a slot is set the distance is no longer
    // checked, so moving back towards the start remains a drag.
    if (m_slot < 0 && (at - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return true;
    m_slot = slotAt(at.y());
    update();
    return true;
}

bool ChainList::drop(QPoint at)
{
    if (m_from < 0)
        return false;
    // Both values are saved because endDrag() resets them. It runs before the signal, whose
    // receiver may replace the entries.
    const int from = m_from;
    const bool dragged = m_slot >= 0;
    endDrag();
    const int to = slotAt(at.y());
    // Dropping into the slot just before or after itself leaves the order as it was.
    if (dragged && to != from && to != from + 1)
        emit moved(from, to);
    return true;
}

// The slot before the first entry whose middle lies below `y`; after the last when none does.
int ChainList::slotAt(int y) const
{
    for (int index = 0; index < m_entries.size(); ++index) {
        if (y < m_entries.at(index)->geometry().center().y())
            return index;
    }
    return int(m_entries.size());
}

void ChainList::endDrag()
{
    m_from = -1;
    m_slot = -1;
    update();
}

void ChainList::paintEvent(QPaintEvent *)
{
    if (m_slot < 0 || m_entries.isEmpty())
        return;
    // The slot after the last entry has no entry of its own, so the line is placed below the last
    // one instead.
    const bool after = m_slot >= m_entries.size();
    const QRect entry = m_entries.at(after ? m_entries.size() - 1 : m_slot)->geometry();
    // The line sits in the middle of the gap: before an entry whose top is at 60, y is 60 - 4 = 56
    // and the line fills rows 55 and 56.
    const int y = after ? entry.bottom() + kSpacing / 2 : entry.top() - kSpacing / 2;
    QPainter painter(this);
    painter.fillRect(QRect(entry.left(), y - kLineWidth / 2, entry.width(), kLineWidth), QColor::fromRgba(ChainEntry::kHopColor));
}
