#pragma once

#include <QPalette>
#include <QString>

class ThemeColorController;

// The light and the dark UI theme, built from the colour controller's backgrounds at the
// moment of the call: a palette, and a style sheet for what a palette cannot say (scroll bars,
// field borders, button fills).
class CustomAppTheme
{
public:
    static constexpr QRgb kPrimary = 0xFF2B64F6;
    static constexpr QRgb kSecondary = 0xFF5BD8B2;
    static constexpr QRgb kGrey = 0xFF9E9E9E;
    static constexpr QRgb kRed = 0xFFF44336;

    // The registered controller.
    static ThemeColorController &c();

    static QPalette lightTheme();
    static QPalette darkTheme();
    static QString lightStyleSheet();
    static QString darkStyleSheet();
};
