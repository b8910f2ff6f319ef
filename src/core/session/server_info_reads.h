#pragma once

#include "base/result.h"

#include <functional>

class TermModel;

// One-time reads of a freshly connected server, each one command over the session's client: its uname, and
// the folder its shell starts in.
class ServerInfoReads
{
public:
    static const QString kUnameCommand;
    static const QString kPwdCommand;

    // A failure is only printed; uname keeps its value.
    static void uname(TermModel &model);
    // A failure goes to done, or to the error hook when nobody waits; currentDirectory keeps its value.
    static void defaultPath(TermModel &model, std::function<void(Status)> done);
};
