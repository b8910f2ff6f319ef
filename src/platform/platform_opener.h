#pragma once

#include "base/result.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// Hands files, addresses and programs to the operating system. Nothing here goes through a
// command interpreter: paths travel as single arguments, so "&", "^" or ";" in a name stay
// part of the name. Tests put a stand-in in place of the real one.
class PlatformOpener
{
public:
    virtual ~PlatformOpener() = default;

    // Opens the file with the program its type is associated with; does not wait for it.
    virtual Status openFile(const QString &path);
    // Shows the file in the desktop's file manager: selected in Explorer, its folder opened elsewhere.
    virtual Status showInFolder(const QString &path);
    // Fails when no handler accepts the address.
    virtual Status openUrl(const QUrl &url);
    using Started = std::function<void(const Status &started)>;
    // Starts the executable without arguments; its output is read and dropped. Returns at once;
    // `started` runs later on this thread, once, when the program has started or failed to.
    virtual void startProgram(const QString &path, Started started);

    static PlatformOpener &instance();
    // A null opener puts the real one back.
    static void replace(std::unique_ptr<PlatformOpener> opener);
};
