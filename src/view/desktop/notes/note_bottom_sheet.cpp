/*
 * Covers a whole window with a dimmed layer and slides a panel of buttons up from its bottom edge.
 * The sheet is a child of the window, follows its size through an event filter and owns the panel
 * and the buttons. The panel itself draws nothing: the sheet paints the background at the panel's
 * current position, so each animation step has to repaint the sheet. A click on an entry or beside
 * the panel closes the sheet, which also deletes it.
 */
#include "view/desktop/notes/note_bottom_sheet.h"

#include "view/common/focus_return.h"
#include "view/common/material_icon.h"
#include "view/desktop/hosts/add_tabs/form_dialog_frame.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr QRgb kDim = 0x66000000;
constexpr int kPanelMargin = 8;
constexpr int kIconSize = 20;
} // namespace

NoteBottomSheet *NoteBottomSheet::show(QWidget *context, QList<Entry> entries)
{
    // The window, not the context widget, becomes the parent, so the dim covers everything in it.
    // The caller must not use the returned pointer once the sheet has closed.
    auto *sheet = new NoteBottomSheet(context->window(), std::move(entries));
    // Qualified because the static show() of this class hides the inherited one.
    sheet->QWidget::show();
    sheet->raise();
    return sheet;
}

NoteBottomSheet::NoteBottomSheet(QWidget *window, QList<Entry> entries) : QWidget(window), m_panel(new QWidget(this))
{
    FocusReturn::markLayer(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Presses on the panel's margin would otherwise travel up to the sheet, whose mousePressEvent
    // closes it.
    m_panel->setAttribute(Qt::WA_NoMousePropagation);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
    layout->setSpacing(0);
    const QColor text = palette().color(QPalette::Text);
    for (Entry &entry : entries) {
        auto *button = new QPushButton(MaterialIcon::icon(entry.icon, text, kIconSize), entry.text);
        button->setFlat(true);
        button->setFixedHeight(kEntryHeight);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 16px; background: transparent; color: %1; }"
                                             "QPushButton:hover { background: rgba(128, 128, 128, 40); }")
                                  .arg(text.name()));
        // With WA_DeleteOnClose, close() only schedules the deletion, so the captured action still
        // exists when it runs next. Closing first means an action that opens a dialog does not do
        // so under the sheet.
        connect(button, &QPushButton::clicked, this, [this, action = std::move(entry.action)] {
            close();
            if (action)
                action();
        });
        layout->addWidget(button);
        m_buttons.append(button);
    }
    window->installEventFilter(this);
    // Must come after the buttons are added, as their number sets the panel's height, and before
    // the slide, which takes the final position as its end value.
    place();
    // The panel rises from the window's bottom edge.
    auto *slide = new QPropertyAnimation(m_panel, "pos", this);
    slide->setDuration(kSlideMs);
    // In a window 600 high with 3 entries the panel is 3 * 48 + 2 * 8 = 160 high, so it slides
    // from y = 600 to y = 440.
    slide->setStartValue(QPoint(m_panel->x(), height()));
    slide->setEndValue(m_panel->pos());
    slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

QRect NoteBottomSheet::panelRect() const
{
    const int height = int(m_buttons.size()) * kEntryHeight + 2 * kPanelMargin;
    return QRect(0, this->height() - height, width(), height);
}

void NoteBottomSheet::place()
{
    setGeometry(parentWidget()->rect());
    m_panel->setGeometry(panelRect());
}

void NoteBottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(kDim));
    QPainterPath shape;
    const QRect panel = m_panel->geometry();
    // The shape reaches 16 pixels below the sheet's edge, so the lower rounded corners are cut off
    // and only the upper ones show.
    shape.addRoundedRect(panel.adjusted(0, 0, 0, kRadius), kRadius, kRadius);
    painter.fillPath(shape, FormDialogFrame::background());
}

void NoteBottomSheet::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    close();
}

bool NoteBottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // The window is only watched; returning true would keep the event from it.
    return false;
}
