#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A working copy as text the internal editor can save back byte for byte: the first of UTF-8, the session's
// code page and GB18030 in which the bytes decode and encode back to themselves, its byte order mark kept
// apart. Line endings stay in the text as they were. Bytes with NUL, or that no candidate gives back
// unchanged, are not editable text.
class EditableText
{
public:
    enum class LineEnding { Lf, CrLf, Cr };

    struct Decoded
    {
        QString text;
        // Empty for UTF-8.
        QByteArray codePage;
        bool byteOrderMark = false;
    };

    static std::optional<Decoded> decode(const QByteArray &bytes, const QByteArray &sessionCodePage);
    // The bytes of edited text in the copy's encoding, or why a character has none there.
    static Result<QByteArray> encode(const QString &text, const QByteArray &codePage, bool byteOrderMark);
    // The ending most of the text's lines have, for the lines the user adds.
    static LineEnding lineEndingOf(const QString &text);
    // For reading only: what decodes as UTF-8, with NUL and broken bytes shown as marks.
    static QString shownAnyway(const QByteArray &bytes);
};
