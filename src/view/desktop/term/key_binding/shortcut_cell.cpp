/*
 * Shows one binding as three modifier toggles, a key box and a caption. It does not alter
 * m_binding after construction: a click or a captured key copies it, changes one field and hands
 * the copy to the callback. A toggle gets its colour once, when it is made, so the owner has to
 * build a new cell to show the changed modifier and to let the next edit start from it.
 */
#include "view/desktop/term/key_binding/shortcut_cell.h"

#include "view/desktop/term/key_binding/key_capture_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString toggleStyle(bool on)
{
    // name() gives the colour without alpha, so kOn is written as #2b64f6.
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px; font-size: 11px; padding: 0; }")
        .arg(QColor::fromRgba(on ? ShortcutCell::kOn : ShortcutCell::kOff).name());
}

} // namespace

ShortcutCell::ShortcutCell(const ShortcutModel &binding, Changed changed, QWidget *parent)
    : QWidget(parent), m_binding(binding), m_changed(std::move(changed)), m_keyBox(new KeyCaptureBox(binding.targetKey))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    auto *line = new QHBoxLayout;
    line->addWidget(makeToggle(QStringLiteral("Ctrl"), &ShortcutModel::isCtrlEnabled));
    line->addWidget(makeToggle(QStringLiteral("Shift"), &ShortcutModel::isShiftEnabled));
    line->addWidget(makeToggle(QStringLiteral("Alt"), &ShortcutModel::isAltEnabled));
    line->addWidget(m_keyBox, 1);
    column->addLayout(line);
    auto *caption = new QLabel(binding.description);
    caption->setTextFormat(Qt::PlainText);
    caption->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 200); background: transparent;"));
    column->addWidget(caption);
    connect(m_keyBox, &KeyCaptureBox::captured, this, [this](const QString &key) {
        ShortcutModel edited = m_binding;
        edited.targetKey = key;
        m_changed(edited);
    });
}

QPushButton *ShortcutCell::makeToggle(const QString &label, bool ShortcutModel::*flag)
{
    auto *button = new QPushButton(label);
    // toggle() looks the button up by this object name.
    button->setObjectName(label);
    button->setFixedSize(kToggleSize, kToggleSize);
    button->setCursor(Qt::PointingHandCursor);
    // A click on a toggle must not take the keyboard focus away from a key box.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(toggleStyle(m_binding.*flag));
    connect(button, &QPushButton::clicked, this, [this, flag] {
        ShortcutModel edited = m_binding;
        // The member pointer picks the flag, so one handler serves Ctrl, Shift and Alt.
        edited.*flag = !(edited.*flag);
        m_changed(edited);
    });
    return button;
}

QPushButton *ShortcutCell::toggle(const QString &modifier) const
{
    // Returns null for a name that no button in the cell bears.
    return findChild<QPushButton *>(modifier);
}
