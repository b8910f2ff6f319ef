#pragma once

#include <QString>

class QLabel;

// The title over the editor's form tabs, and the room between their parts.
class TabHeading
{
public:
    static constexpr int kSpacing = 14;

    static QLabel *make(const QString &title);
};
