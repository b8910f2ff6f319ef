#pragma once

#include "serial_library.h"

#include <QString>

#include <memory>

// The serial calls made straight on a terminal device, for a device libserialport cannot describe:
// it knows a port only by its entry under /sys/class/tty, which pseudo-terminals (socat's, /dev/pts/N)
// do not have. Null where the system has no POSIX terminals.
std::shared_ptr<const SerialLibrary> terminalDeviceCalls();

// Whether the path names a character device; links are followed.
bool isCharacterDevice(const QString &path);
