/*
 * Lays a dimmed layer over a window, with a question card in its middle. The buttons, Escape and a
 * press beside the card all end in one answer step, which hides the layer, schedules its deletion
 * and emits one of two signals. An event filter on the parent keeps the layer as large as the
 * window.
 */
#include "view/desktop/home/quit_dialog.h"

#include "view/common/focus_return.h"
#include "view/common/dialog_texts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kCornerRadius = 12;
constexpr int kPadding = 20;
constexpr int kTitlePixelSize = 16;

QString translated(const char *text)
{
    return QCoreApplication::translate("QuitDialog", text);
}
} // namespace

QuitDialog::QuitDialog(QWidget *window)
    : QWidget(window)
    , m_card(new QWidget(this))
    , m_cancel(new QPushButton(translated(DialogTexts::kCancel), m_card))
    , m_confirm(new QPushButton(translated(DialogTexts::kConfirm), m_card))
{
    FocusReturn::markLayer(this);
    auto *title = new QLabel(translated(kTitle), m_card);
    QFont titleFont = title->font();
    titleFont.setPixelSize(kTitlePixelSize);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->addWidget(title);
    column->addStretch();
    column->addLayout(buttons);
    m_card->setFixedSize(kCardWidth, kCardHeight);
    connect(m_cancel, &QPushButton::clicked, this, [this] { answer(false); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { answer(true); });
    // A child gets no event of its own when its parent is resized, so the layer watches the
    // parent's events.
    window->installEventFilter(this);
    fitWindow();
    show();
    raise();
    // With the focus inside the layer, an Escape that the button ignores bubbles up to
    // keyPressEvent.
    m_confirm->setFocus();
}

bool QuitDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fitWindow();
    // The window still has to handle its own resize, so the event is not consumed.
    return false;
}

void QuitDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return answer(false);
    QWidget::keyPressEvent(event);
}

void QuitDialog::mousePressEvent(QMouseEvent *event)
{
    // Presses on the card's free space bubble up here too.
    if (m_card->geometry().contains(event->position().toPoint()))
        return;
    answer(false);
}

void QuitDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kDim));
    QColor card = palette().color(QPalette::Window);
    // A see-through window colour would let the dimmed layer show through the card.
    card.setAlpha(255);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(card);
    painter.drawRoundedRect(m_card->geometry(), kCornerRadius, kCornerRadius);
}

void QuitDialog::fitWindow()
{
    setGeometry(parentWidget()->rect());
    // In a 1300 by 800 window the centres are (649, 399) and (179, 74), which puts the card at
    // (470, 325).
    m_card->move(rect().center() - m_card->rect().center());
}

void QuitDialog::answer(bool confirm)
{
    hide();
    // Deletion waits for the event loop, because this runs inside a handler of the layer or its
    // button and a signal is still to be emitted.
    deleteLater();
    if (confirm)
        emit confirmed();
    else
        emit cancelled();
}
