#pragma once

#include "core/common/term_theme_colors.h"

#include <QStringView>

#include <span>
#include <vector>

// The catalogue of the built-in terminal colour themes, dark ones first. Names compare exactly.
class TermTheme
{
public:
    struct Entry
    {
        QStringView name;
        TermThemeColors colors;
    };

    static constexpr QStringView kDefaultThemeName{u"One Dark"};
    // Shown when the current name finds no theme, which a name set through the catalogue never does.
    static constexpr QStringView kFallbackThemeName{u"Dracula"};

    static std::span<const Entry> darkThemes();
    static std::span<const Entry> lightThemes();
    // Null for a name in neither list.
    static const TermThemeColors *getThemeByName(QStringView name);
    static std::vector<Entry> getAllThemes();
    static bool isDarkTerminalTheme(QStringView name);
};
