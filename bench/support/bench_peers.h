#pragma once

#include <QStandardPaths>
#include <QStringList>

#include <cstdio>
#include <initializer_list>

// The programs a benchmark runs beside ours. A missing one is named before anything starts, so the run on a
// fresh machine says what to install rather than failing halfway through.
class BenchPeers
{
public:
    // Whether every program is on the PATH; otherwise tells which are missing and how to install them.
    static bool present(const char *bench, std::initializer_list<const char *> programs)
    {
        QStringList missing;
        for (const char *program : programs)
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                missing << QString::fromLatin1(program);
        if (missing.isEmpty())
            return true;
        std::fprintf(stderr, "%s: missing peer program%s: %s (scripts/install-deps --bench installs them)\n", bench,
                     missing.size() > 1 ? "s" : "", qPrintable(missing.join(QStringLiteral(", "))));
        return false;
    }
};
