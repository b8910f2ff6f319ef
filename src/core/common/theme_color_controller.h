#pragma once

#include "core/common/observable.h"

#include <QtGlobal>

class CurrentTermTheme;
struct TermThemeColors;

// Keeps the UI in step with the terminal theme: a dark terminal theme makes the UI dark, a
// light one light, and both page backgrounds take the theme's background at the opacity the
// background transparency leaves.
class ThemeColorController
{
public:
    static constexpr quint32 kInitialLightBackground = 0xFFFFFFFF;
    static constexpr quint32 kInitialDarkBackground = 0xFF282A36;
    static constexpr int kDarkThemeModel = 1;
    static constexpr int kLightThemeModel = 0;

    Observable<quint32> lightBackground{kInitialLightBackground};
    Observable<quint32> darkBackground{kInitialDarkBackground};
    Observable<bool> isDark{true};

    // `mainThemeModel` is set to 1 while the UI is dark and 0 while light; `backgroundOpacity`
    // is the transparency in percent.
    ThemeColorController(CurrentTermTheme &termTheme, Observable<int> &mainThemeModel, const Observable<int> &backgroundOpacity);

    // Binds to the terminal theme; runs once, when the controller is registered.
    void onInit();
    void updateBackgroundOpacityPercent(int percent);

    static quint32 withOpacityPercent(quint32 argb, int percent);

private:
    void followTheme(const TermThemeColors &theme);
    void followThemeName();

    CurrentTermTheme &m_termTheme;
    Observable<int> &m_mainThemeModel;
    const Observable<int> &m_backgroundOpacity;
};
