#pragma once

#include <QFont>
#include <QLatin1StringView>
#include <QStringView>

// The font of every UI text: the family the user picked ("系统字体"), else ours. Chinese texts
// need a CJK face, so ours stays behind a picked family for the glyphs it lacks.
class UiFont
{
public:
    static constexpr QLatin1StringView kFamily{"Noto Sans CJK SC"};
    // The stored value that stands for our own family.
    static constexpr QStringView kDefaultSetting{u"默认"};

    // The application font's family list: `picked` first (none when empty or the default), then
    // ours, then faces that cover what it lacks.
    static QFont font(const QString &picked = {});
    // Makes `font(picked)` the application font, keeping its size.
    static void install(const QString &picked = {});
};
