#pragma once

#include "view/terminal/terminal_text_style.h"

#include <QString>
#include <QStringList>

// The text style every terminal view draws with: the shared size and family, and the families
// that cover what the chosen one lacks (CJK, emoji, symbols) on every desktop.
class TermFont
{
public:
    static constexpr qreal kLineHeight = 1.2;
    static inline const QStringList kFallbacks{
        QStringLiteral("Menlo"),
        QStringLiteral("Monaco"),
        QStringLiteral("Consolas"),
        QStringLiteral("Liberation Mono"),
        QStringLiteral("Courier New"),
        QStringLiteral("Noto Sans Mono CJK SC"),
        QStringLiteral("Noto Sans Mono CJK TC"),
        QStringLiteral("Noto Sans Mono CJK KR"),
        QStringLiteral("Noto Sans Mono CJK JP"),
        QStringLiteral("Noto Sans Mono CJK HK"),
        QStringLiteral("Noto Color Emoji"),
        QStringLiteral("Noto Sans Symbols"),
        QStringLiteral("monospace"),
        QStringLiteral("sans-serif"),
    };

    // An empty family leaves the choice to the fallbacks.
    static TerminalTextStyle style(double size, const QString &family)
    {
        return TerminalTextStyle{family, size, kLineHeight, kFallbacks};
    }
};
