/*
 * Builds one row of the conversation from a message: a painted round badge above a Markdown
 * bubble, both aligned to the sender's side. The role is read once, in the constructor, and
 * decides colours, icon and side; later calls change only the text or the width. The bubble holds
 * the only copy of the text, so reading and writing the message go straight through to it.
 */
#include "view/desktop/ai/ai_message_entry.h"

#include "core/common/color_util.h"
#include "view/common/material_icon.h"
#include "view/desktop/ai/ai_markdown_bubble.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Paints on a transparent square so that only the disc shows. With a radius of 15 the square is 30
// wide, and a 14 pixel icon is inset by (30 - 14) / 2 = 8 on each side.
QPixmap badge(const QColor &fill, const QString &icon)
{
    const int size = 2 * AiMessageEntry::kBadgeRadius;
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(0, 0, size, size);
    const int inset = (size - AiMessageEntry::kIconSize) / 2;
    painter.drawPixmap(inset, inset, MaterialIcon::pixmap(icon, Qt::white, AiMessageEntry::kIconSize));
    return picture;
}
}

AiMessageEntry::AiMessageEntry(const AiMessage &message, QWidget *parent) : QWidget(parent)
{
    const bool user = message.isUser();
    const QColor page = palette().color(QPalette::Window);
    m_bubble = new AiMarkdownBubble(ColorUtil::adjustColorBrightness(page, user ? kUserShade : kAiShade), this);
    auto *icon = new QLabel(this);
    const QColor fill = user ? QColor::fromRgba(kUserBadge) : palette().color(QPalette::Highlight);
    icon->setPixmap(badge(fill, user ? kUserIcon.toString() : kAiIcon.toString()));
    const Qt::Alignment side = user ? Qt::AlignRight : Qt::AlignLeft;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kSpacing, 0, kSpacing);
    layout->setSpacing(kSpacing);
    layout->addWidget(icon, 0, side);
    layout->addWidget(m_bubble, 0, side);
    // The bubble has no maximum width yet, so it takes its fitted size only once setMaxBubbleWidth
    // is called.
    m_bubble->setMarkdownText(message.message);
}

void AiMessageEntry::setMessage(const QString &text)
{
    m_bubble->setMarkdownText(text);
}

const QString &AiMessageEntry::message() const
{
    return m_bubble->markdownText();
}

void AiMessageEntry::setMaxBubbleWidth(int width)
{
    m_bubble->setMaxWidth(width);
}
