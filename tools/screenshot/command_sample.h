#pragma once

#include "base/result.h"

#include <QString>

// Sample command groups and commands, stored through the repository, and the command views
// opened over them.
namespace CommandSample {

constexpr QLatin1StringView kPanel{"panel"};
constexpr QLatin1StringView kEditor{"editor"};
constexpr QLatin1StringView kNew{"new"};
constexpr QLatin1StringView kSend{"send"};
constexpr QLatin1StringView kSendAll{"send-all"};

Status store();
// panel (needs a session), editor, new, send or send-all.
Status open(const QString &view);

} // namespace CommandSample
