/*
 * Checks how the chosen terminal theme drives the look of the whole UI: the dark flag, the shared
 * theme model and two background colours. A name set on the terminal theme reaches the controller
 * by notification, and the controller updates its own values and the shared model. The
 * transparency percentage is mixed into the alpha of both backgrounds.
 */
#include "core/common/theme_color_controller.h"

#include "core/common/current_term_theme.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// What start-up wires together: the terminal theme, the two shared globals and the controller.
struct ThemeSetup
{
    // The controller is built from the three members above it, so it must stay declared last:
    // members are constructed in order and destroyed in reverse.
    CurrentTermTheme termTheme;
    Observable<int> mainThemeModel{ThemeColorController::kDarkThemeModel};
    Observable<int> backgroundOpacity{0};
    ThemeColorController controller{termTheme, mainThemeModel, backgroundOpacity};

    // The opacity is in place before a test loads a theme, so later theme changes must keep
    // applying it.
    explicit ThemeSetup(int opacity = 0)
    {
        backgroundOpacity.set(opacity);
        controller.onInit();
        controller.updateBackgroundOpacityPercent(opacity);
    }
};

TEST(ThemeColorController, FollowsTheStoredTerminalTheme)
{
    // Without a usable stored name the backgrounds differ, white for light and 0x282A36 for dark.
    // Once a theme is taken, both become that theme's background.
    const struct
    {
        const char *name;
        std::optional<QString> stored;
        int opacity;
        bool dark;
        quint32 light;
        quint32 darkBackground;
    } cases[] = {
        {"no stored theme", std::nullopt, 0, true, 0xFFFFFFFF, 0xFF282A36},
        {"unknown name", QStringLiteral("dracula"), 0, true, 0xFFFFFFFF, 0xFF282A36},
        {"light theme", QStringLiteral("Nord Light"), 0, false, 0xFFECEFF4, 0xFFECEFF4},
        {"dark theme", QStringLiteral("Cyber Punk"), 0, true, 0xFF0D0D0D, 0xFF0D0D0D},
        // 80 % transparency leaves alpha 0.2 (0x33).
        {"light theme at 80 %", QStringLiteral("Material Light"), 80, false, 0x33FFFFFF, 0x33FFFFFF},
        {"no stored theme at 80 %", std::nullopt, 80, true, 0x33FFFFFF, 0x33282A36},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ThemeSetup setup(c.opacity);
        setup.termTheme.initTheme(c.stored);
        EXPECT_EQ(setup.controller.isDark.value(), c.dark);
        // The shared model uses 1 for dark and 0 for light.
        EXPECT_EQ(setup.mainThemeModel.value(), c.dark ? 1 : 0);
        EXPECT_EQ(setup.controller.lightBackground.value(), c.light);
        EXPECT_EQ(setup.controller.darkBackground.value(), c.darkBackground);
    }
}

TEST(ThemeColorController, SwitchesTheWholeUiWhenAnotherThemeIsPicked)
{
    ThemeSetup setup;
    // Starts from a dark theme, so the switches cover dark to light and back again.
    setup.termTheme.initTheme(QStringLiteral("kanagawaWave"));
    setup.termTheme.currentThemeName.set(QStringLiteral("solarizedLight"));
    EXPECT_FALSE(setup.controller.isDark.value());
    EXPECT_EQ(setup.mainThemeModel.value(), 0);
    EXPECT_EQ(setup.controller.darkBackground.value(), 0xFFFBF6E3u);
    setup.termTheme.currentThemeName.set(QStringLiteral("Dracula"));
    EXPECT_EQ(setup.mainThemeModel.value(), 1);
    EXPECT_EQ(setup.controller.lightBackground.value(), 0xFF282A36u);
}

TEST(ThemeColorController, ClampsTheTransparencyToZeroToHundred)
{
    // The percentage counts transparency, so 0 is opaque and 100 invisible. The input's own alpha
    // 0x7F is replaced, not scaled. At 50, 255 * 0.5 = 127.5 rounds up to 0x80; 150 counts as 100
    // and -5 as 0.
    const struct
    {
        int percent;
        quint32 expected;
    } cases[] = {{0, 0xFF123456}, {80, 0x33123456}, {100, 0x00123456}, {150, 0x00123456}, {-5, 0xFF123456}, {50, 0x80123456}};
    for (const auto &c : cases)
        EXPECT_EQ(ThemeColorController::withOpacityPercent(0x7F123456, c.percent), c.expected) << c.percent;

    // No theme has been loaded, so the two default backgrounds are expected, with only their alpha
    // changed.
    ThemeSetup setup;
    setup.controller.updateBackgroundOpacityPercent(150);
    EXPECT_EQ(setup.controller.darkBackground.value(), 0x00282A36u);
    setup.controller.updateBackgroundOpacityPercent(-5);
    EXPECT_EQ(setup.controller.lightBackground.value(), 0xFFFFFFFFu);
}

} // namespace
