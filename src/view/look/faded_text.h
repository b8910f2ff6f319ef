#pragma once

#include <QString>

// Labels drawn in a faded text colour of the theme shown now.
class FadedText
{
public:
    // A style sheet giving a label that colour at `opacity`. Taken from the theme, not the
    // palette, which still blends from the last theme when it changes.
    static QString sheet(bool dark, qreal opacity);
};
