/*
 * Records a pressed key as the text of a binding and paints that text itself. While the box has
 * the focus, event() first claims the shortcut override, then turns the key press that follows
 * into text, stores it and emits captured(). Without the focus, events take QWidget's usual way.
 */
#include "view/desktop/term/key_binding/key_capture_box.h"

#include "core/logic/term/key_label.h"
#include "view/look/custom_app_theme.h"

#include <QKeyEvent>
#include <QPainter>

KeyCaptureBox::KeyCaptureBox(const QString &key, QWidget *parent) : QWidget(parent), m_key(key)
{
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(32);
}

QString KeyCaptureBox::shownText() const
{
    return m_key.isEmpty() ? QString::fromUtf16(kNone) : m_key.toUpper();
}

QString KeyCaptureBox::keyText(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    const QString label = KeyLabel::of(KeyPress{key, modifiers, text});
    if (!label.isEmpty())
        return label;
    // A key without a label is stored by its number: code 0x10000ff becomes "10000FF".
    return QString::number(quint32(key), 16).toUpper();
}

// Key events are taken before the widget's own handling, which would move the focus on Tab.
bool KeyCaptureBox::event(QEvent *event)
{
    // Accepting the override keeps a matching shortcut from firing, so the combination arrives
    // here as an ordinary key press.
    if (event->type() == QEvent::ShortcutOverride && hasFocus()) {
        event->accept();
        return true;
    }
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && hasFocus()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyPress) {
            m_key = keyText(key->key(), key->modifiers(), key->text());
            update();
            emit captured(m_key);
        }
        // Releases are accepted too, though they change nothing, so they do not travel on to the
        // parent widgets.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void KeyCaptureBox::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    update();
    // Passed on, the panel behind would take the focus back.
    event->accept();
}

void KeyCaptureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill(255, 255, 255, hasFocus() ? 40 : 18);
    painter.setBrush(fill);
    painter.setPen(hasFocus() ? QPen(QColor::fromRgba(CustomAppTheme::kPrimary), 2) : QPen(QColor(255, 255, 255, 60), 1));
    // The focus pen is 2 px wide and lies half outside the line it draws; the inset of 1 px keeps
    // it within the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, shownText());
}
