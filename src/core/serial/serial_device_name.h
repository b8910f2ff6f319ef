#pragma once

#include <QString>

// The name the serial library is given for the one the user typed. The library knows a device only
// by its own name (/dev/ttyUSB0, not the /dev/serial/by-id link to it, nor a link in the home folder
// to a pseudo-terminal), so a typed path that exists goes with its links resolved, "~/" standing for
// the home folder; a name that is no path of this system (COM3) goes as typed.
QString serialDeviceName(const QString &typed);
