#pragma once

#include <QStandardPaths>
#include <QStringList>

#include <cstdio>

// The programs a benchmark runs beside ours. A missing one is named before anything starts, so the run on a
// fresh machine says what to install rather than failing halfway through.
class BenchPeers
{
public:
    // Whether every program is on the PATH; otherwise tells which are missing and how to install them.
    static bool present(const char *bench, const QStringList &programs)
    {
        QStringList missing;
        for (const QString &program : programs)
            if (QStandardPaths::findExecutable(program).isEmpty())
                missing << program;
        if (missing.isEmpty())
            return true;
        std::fprintf(stderr, "%s: missing peer program%s: %s (scripts/install-deps --bench installs them)\n", bench,
                     missing.size() > 1 ? "s" : "", qPrintable(missing.join(QStringLiteral(", "))));
        return false;
    }
};
