#pragma once

#include "base/result.h"

#include <QString>

class QFile;

// What the store needs beyond Qt's file API to survive a power cut.
namespace FileDurability {
// Flushes an open file's data to the device.
Status flush(QFile &file);
// Flushes a folder's entries (a rename inside it) to the device; a no-op where not needed.
Status flushFolder(const QString &path);
// Renames from over to, replacing an existing file in one step.
Status replace(const QString &from, const QString &to);
}
