#pragma once

#include <QString>

// The grammar the internal editor highlights a working copy with, by its extension.
class EditorGrammar
{
public:
    // "." and the lower-cased text after the path's last "." looked up in the extension table; anything
    // else (a path without "." included) is JSON.
    static QString getLanguageByFileExtension(const QString &path);
    // Where a line and column (0-based) of text lie for an offset into it; past the end gives the line
    // count and 0.
    static std::pair<int, int> offsetToLineColumn(const QString &text, qsizetype offset);
};
