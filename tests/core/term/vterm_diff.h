#pragma once

#include "vterm_comparison.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// Runs one stream through our emulator (in pieces of chunkSize) and libvterm, both at cols x rows, and
// answers where their screens part, or nothing when they agree.
std::optional<QString> vtermDivergence(QByteArrayView stream, int rows, int cols, qsizetype chunkSize,
                                       VtermStrictness strictness = VtermStrictness::Lenient);

// The same after a first stream, a resize of both to newCols x newRows, and a second stream.
std::optional<QString> vtermResizeDivergence(QByteArrayView before, int rows, int cols, int newRows, int newCols,
                                             QByteArrayView after, VtermStrictness strictness);
