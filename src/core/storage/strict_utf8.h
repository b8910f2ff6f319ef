#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Decodes UTF-8 that must be well formed: empty when any sequence is malformed, so a damaged
// text is never replaced silently. A leading byte order mark is kept as U+FEFF.
std::optional<QString> decodeStrictUtf8(QByteArrayView bytes);
