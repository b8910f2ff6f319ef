#pragma once

#include <QFont>
#include <QLatin1StringView>

// The font of every UI text; Chinese texts need a CJK face, the others fall back on it.
class UiFont
{
public:
    static constexpr QLatin1StringView kFamily{"Noto Sans CJK SC"};

    // The application font's family list: ours first, then faces that cover what it lacks.
    static QFont font();
    // Makes `font()` the application font, keeping its size.
    static void install();
};
