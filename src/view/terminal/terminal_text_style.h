#pragma once

#include <QString>
#include <QStringList>

// What the caller chooses of the terminal's text: family (empty for none), pixel size, line height
// as a factor of the size, and the families that supply the glyphs the first one lacks.
struct TerminalTextStyle
{
    static inline const QStringList kDefaultFallbacks{
        QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Color Emoji"),
        QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")};
    static constexpr qreal kDefaultSize = 16;
    static constexpr qreal kDefaultLineHeight = 1.2;

    QString family;
    qreal size = kDefaultSize;
    qreal lineHeight = kDefaultLineHeight;
    QStringList fallbacks = kDefaultFallbacks;

    bool operator==(const TerminalTextStyle &) const = default;
};
