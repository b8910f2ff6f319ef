#pragma once

#include "vterm_snapshot.h"

#include <QByteArrayView>

#include <optional>

// The first place where our screen and libvterm's part, described for a test failure; nothing when
// they agree. Scrollback is compared on the main screen, over the rows both still hold, without
// trailing blanks.
std::optional<QString> vtermFirstDifference(const VtermSnapshot &ours, const VtermSnapshot &reference,
                                            VtermStrictness strictness);

// Bytes as they can be pasted back into a test: escapes and other controls spelled out.
QString vtermPrintable(QByteArrayView bytes);
