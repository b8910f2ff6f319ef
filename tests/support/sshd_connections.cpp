/*
 * Finds the processes behind a fixture's connections by reading /proc, then kills or counts them.
 * Both public methods take one snapshot of the process table, pick the listening sshd out of it by
 * the fixture's folder in the command line, and follow parent links down from there. Nothing is
 * kept between calls.
 */
#include "sshd_connections.h"

#include "support/sshd_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <csignal>
#include <sys/types.h>

namespace {

struct Process
{
    qint64 parent = 0;
    QByteArray commandLine;
};

// The parent is the fourth field of /proc/N/stat, after the name in parentheses.
qint64 parentOf(const QByteArray &stat)
{
    // In "812 (sshd) S 800 ..." the text after the last ") " splits into "S" and "800", so index 1
    // is the parent; the last parenthesis counts because a name may contain one itself.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

QHash<qint64, Process> processes()
{
    QHash<qint64, Process> found;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // A process can end between the listing and the opening, so one whose files are gone is
        // left out.
        if (!stat.open(QIODevice::ReadOnly) || !commandLine.open(QIODevice::ReadOnly))
            continue;
        found.insert(pid, {parentOf(stat.readAll()), commandLine.readAll().replace('\0', ' ')});
    }
    return found;
}

QList<qint64> descendants(const QHash<qint64, Process> &all, qint64 root)
{
    QList<qint64> found;
    // The root is searched from but not added to the result, so killAll() leaves the listener
    // running.
    QList<qint64> parents{root};
    while (!parents.isEmpty()) {
        const qint64 parent = parents.takeFirst();
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (it->parent == parent) {
                found.append(it.key());
                parents.append(it.key());
            }
        }
    }
    return found;
}

// The fixture's listening sshd: started with its folder's config, by a process that was not.
QList<qint64> listeners(const QHash<qint64, Process> &all, const SshdFixture &sshd)
{
    // The closing slash keeps a folder ending in "ab" from matching a search for one ending in
    // "a".
    const QByteArray folder = QFileInfo(sshd.logPath()).absolutePath().toUtf8() + '/';
    QList<qint64> found;
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->commandLine.contains(folder) && !all.value(it->parent).commandLine.contains(folder))
            found.append(it.key());
    }
    return found;
}

} // namespace

int SshdConnections::killAll(const SshdFixture &sshd)
{
    const QHash<qint64, Process> all = processes();
    int killed = 0;
    for (qint64 listener : listeners(all, sshd)) {
        for (qint64 pid : descendants(all, listener))
            killed += ::kill(pid_t(pid), SIGKILL) == 0 ? 1 : 0;
    }
    return killed;
}

int SshdConnections::count(const SshdFixture &sshd)
{
    const QHash<qint64, Process> all = processes();
    const QList<qint64> found = listeners(all, sshd);
    int connections = 0;
    for (const Process &process : all)
        connections += found.contains(process.parent) ? 1 : 0;
    return connections;
}
