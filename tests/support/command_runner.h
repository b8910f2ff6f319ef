#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a command-line tool to completion, for fixtures that drive ssh-keygen, ssh and the like.
class CommandRunner
{
public:
    static constexpr int kDefaultTimeoutMs = 30000;

    // The tool's standard output when it exits with 0; otherwise why not, with its error output.
    static Result<QByteArray> run(const QString &program, const QStringList &arguments,
                                  int timeoutMs = kDefaultTimeoutMs);
};
