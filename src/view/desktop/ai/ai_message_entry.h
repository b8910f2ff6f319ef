#pragma once

#include "view/desktop/ai/ai_message.h"

#include <QWidget>

class AiMarkdownBubble;

// One message of the conversation: the sender's round badge and, under it, the bubble; the
// user's on the right, the assistant's on the left.
class AiMessageEntry : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBadgeRadius = 15;
    static constexpr int kIconSize = 14;
    static constexpr int kSpacing = 5;
    static constexpr double kUserShade = 0.95;
    static constexpr double kAiShade = 0.85;
    static constexpr QRgb kUserBadge = 0xFF4CAF50;
    static constexpr QLatin1StringView kUserIcon{"person"};
    static constexpr QLatin1StringView kAiIcon{"smart_toy"};

    AiMessageEntry(const AiMessage &message, QWidget *parent = nullptr);

    void setMessage(const QString &text);
    const QString &message() const;
    void setMaxBubbleWidth(int width);
    AiMarkdownBubble *bubble() const { return m_bubble; }

private:
    AiMarkdownBubble *m_bubble;
};
