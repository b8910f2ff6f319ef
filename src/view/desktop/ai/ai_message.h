#pragma once

#include <QString>

// One entry of the assistant's conversation: who wrote it ("user" or "ai") and its text.
struct AiMessage
{
    static constexpr QLatin1StringView kUserRole{"user"};
    static constexpr QLatin1StringView kAiRole{"ai"};

    QString role;
    QString message;

    bool isUser() const { return role == kUserRole; }
    bool operator==(const AiMessage &) const = default;
};
