#pragma once

#include <QString>

// The payloads of shared/bench/vt_gen.py (scrolling.vte, alt-random.vte, unicode.vte) made in a folder.
class PayloadGenerator
{
public:
    static QString script();
    static bool make(const QString &folder, int mebibytes);
};
