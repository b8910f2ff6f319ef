/*
 * Checks the built-in catalogue of terminal themes and the object that holds the current one. The
 * catalogue part pins order, names and colour positions. The current-theme part sets a name, from
 * storage or by picking, and follows how the matching colours reach a subscriber.
 */
#include "core/common/current_term_theme.h"
#include "core/common/term_theme.h"

#include <gtest/gtest.h>

namespace {

TEST(TermTheme, CataloguesElevenDarkThemesThenThreeLight)
{
    const auto all = TermTheme::getAllThemes();
    ASSERT_EQ(all.size(), 14u);
    // The first and last names pin the order, dark themes before light ones.
    EXPECT_EQ(all.front().name, u"Dracula");
    EXPECT_EQ(all.back().name, u"solarizedLight");
    EXPECT_EQ(TermTheme::darkThemes().size(), 11u);
    EXPECT_EQ(TermTheme::lightThemes().size(), 3u);
    for (const auto &theme : all) {
        SCOPED_TRACE(theme.name.toString().toStdString());
        // Selection is laid over the cells, so it must stay half transparent.
        EXPECT_EQ(theme.colors.selection() >> 24, 0x80u);
        // A repeated name would hide the later theme from lookups.
        EXPECT_EQ(*TermTheme::getThemeByName(theme.name), theme.colors);
    }
}

// Names must match exactly: a different case, a doubled space or an empty name finds nothing. An
// unknown name also counts as not dark, so false from the dark check alone does not mean a light
// theme.
TEST(TermTheme, FindsThemesByExactName)
{
    const struct
    {
        const char16_t *name;
        bool known;
        bool dark;
    } cases[] = {
        {u"kanagawaWave", true, true},
        {u"One Dark", true, true},
        {u"Nord Light", true, false},
        {u"solarizedLight", true, false},
        {u"dracula", false, false},
        {u"One  Dark", false, false},
        {u"", false, false},
    };
    for (const auto &c : cases) {
        const QStringView name(c.name);
        SCOPED_TRACE(name.toString().toStdString());
        EXPECT_EQ(TermTheme::getThemeByName(name) != nullptr, c.known);
        EXPECT_EQ(TermTheme::isDarkTerminalTheme(name), c.dark);
    }
}

// Colours are 0xAARRGGBB; the cursor has alpha 0x50, while the others sampled here are opaque.
// Reading entries from the start, middle and end of the colour set reveals a value that was
// inserted, lost or swapped.
TEST(TermTheme, KeepsTheColoursInTheirPositions)
{
    const TermThemeColors &oneDark = *TermTheme::getThemeByName(u"One Dark");
    EXPECT_EQ(oneDark.cursor(), 0x5031A6D8u);
    EXPECT_EQ(oneDark.foreground(), 0xFFABB2BFu);
    EXPECT_EQ(oneDark.background(), 0xFF282C34u);
    EXPECT_EQ(oneDark.palette(1), 0xFFE06C75u);
    EXPECT_EQ(oneDark.palette(8), 0xFF5C6370u);
    EXPECT_EQ(oneDark.matchBackground(), 0xFF3E4451u);
    EXPECT_EQ(oneDark.currentMatchBackground(), 0xFF4B5263u);
    EXPECT_EQ(oneDark.matchForeground(), 0xFFF8F8F2u);
    EXPECT_EQ(TermTheme::getThemeByName(u"Nord Light")->background(), 0xFFECEFF4u);
    EXPECT_EQ(TermTheme::getThemeByName(u"solarizedLight")->palette(15), 0xFFFDF6E3u);
}

TEST(CurrentTermTheme, TakesOnlyAKnownStoredName)
{
    // A missing, empty or unknown stored name keeps the default theme and calls nobody. A known
    // name is assigned and gives one callback.
    const struct
    {
        std::optional<QString> stored;
        const char16_t *current;
        int callbacks;
    } cases[] = {
        {std::nullopt, u"One Dark", 0},
        {QString(), u"One Dark", 0},
        {QStringLiteral("dracula"), u"One Dark", 0},
        {QStringLiteral("kanagawaWave"), u"kanagawaWave", 1},
        // The first assignment is news even when it repeats the default.
        {QStringLiteral("One Dark"), u"One Dark", 1},
    };
    for (const auto &c : cases) {
        // A missing value is labelled so that its trace can be told from that of an empty name.
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<missing>")).toStdString());
        CurrentTermTheme termTheme;
        std::vector<TermThemeColors> seen;
        // Bound before initTheme, or the callback for the stored name would be missed.
        termTheme.bindOnThemeChanged([&](const TermThemeColors &theme) { seen.push_back(theme); });
        termTheme.initTheme(c.stored);
        EXPECT_EQ(termTheme.currentThemeName.value(), QStringView(c.current));
        EXPECT_EQ(termTheme.currentTheme(), *TermTheme::getThemeByName(c.current));
        // Must stop the test on a mismatch, because front() below needs a non-empty vector.
        ASSERT_EQ(int(seen.size()), c.callbacks);
        if (c.callbacks)
            EXPECT_EQ(seen.front(), termTheme.currentTheme());
    }
}

TEST(CurrentTermTheme, PickingTheSameThemeAgainTellsNobody)
{
    CurrentTermTheme termTheme;
    int calls = 0;
    termTheme.bindOnThemeChanged([&](const TermThemeColors &) { ++calls; });
    termTheme.currentThemeName.set(QStringLiteral("Cyber Punk"));
    // Repeats the current name, so it must not add a second call.
    termTheme.currentThemeName.set(QStringLiteral("Cyber Punk"));
    EXPECT_EQ(calls, 1);
}

} // namespace
