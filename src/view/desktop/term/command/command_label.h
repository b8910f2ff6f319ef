#pragma once

#include <QString>

class QLabel;

// The texts of the command views: headings and row texts at a pixel size, that let clicks
// through to the row they sit on.
class CommandLabel
{
public:
    static constexpr int kHeadingPixels = 16;

    static QLabel *make(const QString &text, int pixels, bool bold);
};
