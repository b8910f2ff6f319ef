#pragma once

#include <QPalette>
#include <QRgb>
#include <QString>

class ThemeColorController;

// The light and the dark UI theme, built from the colour controller's backgrounds at the
// moment of the call: a palette, and a style sheet for what a palette cannot say (scroll bars,
// field borders, button fills, popups).
class CustomAppTheme
{
public:
    static constexpr QRgb kPrimary = 0xFF2B64F6;
    static constexpr QRgb kSecondary = 0xFF5BD8B2;
    static constexpr QRgb kGrey = 0xFF9E9E9E;
    static constexpr QRgb kRed = 0xFFF44336;
    static constexpr int kScrollBarThickness = 6;
    static constexpr int kScrollBarRadius = 8;

    // The colour scheme of a theme, each colour with the one drawn on it.
    struct Scheme
    {
        QRgb primary;
        QRgb onPrimary;
        QRgb secondary;
        QRgb onSecondary;
        QRgb error;
        QRgb onError;
        QRgb surface;
        QRgb onSurface;
        QRgb background;
        QRgb onBackground;
    };

    // The registered controller.
    static ThemeColorController &c();

    static Scheme lightScheme();
    static Scheme darkScheme();
    static QPalette lightTheme();
    static QPalette darkTheme();
    static QString lightStyleSheet();
    static QString darkStyleSheet();
};
