#pragma once

#include "core/logic/hint/shortcut_search_service.h"
#include "core/model/api_envelope.h"

#include <QString>

#include <optional>

// Reads the command out of an "/ai/command" reply: a JSON object with the text fields "command"
// and "description" between "<结果>" and "</结果>", normally inside the reply's data text.
class AiCommandReply
{
public:
    // The aiRes row, or nothing when the reply holds no such block or its command is empty. The
    // command comes without control characters, so pasting it can never run it.
    static std::optional<ShortcutSearchService::Hint> parse(const ApiEnvelope &reply);
    // Drops C0 and C1 control characters and DEL (CR, LF, ESC among them).
    static QString withoutControls(const QString &text);
};
