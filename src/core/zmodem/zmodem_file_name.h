#pragma once

#include <QString>

// What the application makes of the file names a peer offers.
class ZmodemFileName
{
public:
    // One safe file-name segment on any system: the base name (after the last "/" or "\"), with the
    // characters Windows forbids (":" of drives and streams among them) and control characters as "_",
    // no trailing dots or blanks, never "." or "..", never a device name (CON, NUL, COM1, ...), and at
    // most kMaxBytes bytes of UTF-8.
    static QString safeName(const QString &offered);
    // The name as the terminal may show it: control characters, which could steer the terminal, as "?".
    static QString printable(const QString &name);

    static constexpr qsizetype kMaxBytes = 200;

private:
    static bool isDeviceName(const QString &name);
};
