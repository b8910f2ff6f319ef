#pragma once

#include "base/result.h"

#include <QString>

#include <memory>

class TermModel;

// A session opened the way the host list opens one, for the stored host of a given name.
class LiveSession
{
public:
    static constexpr int kConnectMs = 60000;
    // The prompt has come when the screen stays still this long.
    static constexpr int kQuietMs = 700;

    // Opens the session and returns at once.
    static Result<std::shared_ptr<TermModel>> start(const QString &hostName);
    // Waits until the shell is up and its first output has come to rest.
    static Result<std::shared_ptr<TermModel>> open(const QString &hostName);
    // Types the text as the user would, then waits until the screen rests again.
    static void type(TermModel &session, const QString &text);
    // Splits the main session to the right, as the tab menu does, and waits for the new session's prompt.
    static Result<std::shared_ptr<TermModel>> split(const TermModel &session);

private:
    static Result<std::shared_ptr<TermModel>> connected(std::shared_ptr<TermModel> session, const QString &hostName);
    static void waitForQuiet(const TermModel &session);
};
