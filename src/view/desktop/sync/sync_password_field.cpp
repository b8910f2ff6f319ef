/*
 * A line edit that starts hidden and is switched between hidden and plain text by an action at its
 * end. The echo mode is the one state behind this: the action flips it and showEye() derives the
 * icon from it, so showEye() has to follow each change of mode.
 */
#include "view/desktop/sync/sync_password_field.h"

#include "view/common/material_icon.h"

#include <QAction>

namespace {
constexpr int kEyePixelSize = 18;
const QString kShowIcon = QStringLiteral("visibility");
const QString kHideIcon = QStringLiteral("visibility_off");
// Drawn for EchoMode::Password in place of each character.
constexpr char16_t kBullet = u'•';
} // namespace

SyncPasswordField::SyncPasswordField(const QString &hint, QWidget *parent)
    : QLineEdit(parent), m_eye(addAction(QIcon(), QLineEdit::TrailingPosition))
{
    setPlaceholderText(hint);
    setEchoMode(QLineEdit::Password);
    // The style sheet wants the character as a decimal code: U+2022 becomes 8226.
    setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(int(kBullet)));
    connect(m_eye, &QAction::triggered, this, [this] {
        setEchoMode(echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
        showEye();
    });
    showEye();
}

void SyncPasswordField::showEye()
{
    const bool hidden = echoMode() == QLineEdit::Password;
    m_eye->setIcon(MaterialIcon::icon(hidden ? kShowIcon : kHideIcon, palette().color(QPalette::Text), kEyePixelSize));
}
