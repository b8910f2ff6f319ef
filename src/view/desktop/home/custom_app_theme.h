#pragma once

#include <QPalette>

class ThemeColorController;

// The light and the dark UI theme, built from the colour controller's backgrounds at the
// moment of the call.
class CustomAppTheme
{
public:
    static constexpr QRgb kPrimary = 0xFF2B64F6;
    static constexpr QRgb kSecondary = 0xFF5BD8B2;
    static constexpr QRgb kGrey = 0xFF9E9E9E;

    // The registered controller.
    static ThemeColorController &c();

    static QPalette lightTheme();
    static QPalette darkTheme();
};
