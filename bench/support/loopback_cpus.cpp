/*
 * Divides the CPUs this process may use between its own threads and a server process, and returns
 * a sentence that tells the outcome. The checks and the server's pinning come before this process
 * is touched, so a failure there leaves its threads where they were.
 */
#include "loopback_cpus.h"

#include <QDir>
#include <QStringList>

#include <sched.h>
#include <sys/types.h>

#include <vector>

namespace {

// Half of four still leaves each side two CPUs.
constexpr int kLeast = 4;

QString listed(const std::vector<int> &cpus)
{
    QStringList names;
    for (int cpu : cpus)
        names << QString::number(cpu);
    return names.join(QLatin1Char(','));
}

cpu_set_t setOf(const std::vector<int> &cpus)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus)
        CPU_SET(cpu, &set);
    return set;
}

} // namespace

QString LoopbackCpus::split(qint64 serverPid)
{
    // To the kernel pid 0 is the caller, which would put this thread on the server's CPUs.
    if (serverPid <= 0)
        return QStringLiteral("CPUs not split: the server is not running");
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return QStringLiteral("CPUs not split: the kernel did not tell which CPUs this process may use");
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            cpus.push_back(cpu);
    if (int(cpus.size()) < kLeast)
        return QStringLiteral("CPUs not split: %1 of them, fewer than %2").arg(cpus.size()).arg(kLeast);
    // The list is ascending and an odd count gives the server the extra CPU: of 0 to 4 the client
    // gets 0 and 1, the server 2, 3 and 4.
    const std::vector<int> client(cpus.begin(), cpus.begin() + std::ptrdiff_t(cpus.size() / 2));
    const std::vector<int> server(cpus.begin() + std::ptrdiff_t(cpus.size() / 2), cpus.end());
    const cpu_set_t serverSet = setOf(server);
    if (sched_setaffinity(pid_t(serverPid), sizeof serverSet, &serverSet) != 0)
        return QStringLiteral("CPUs not split: the server's could not be set");
    // Each thread has its own mask; a thread started later takes its starter's.
    const cpu_set_t clientSet = setOf(client);
    // The entries are the ids of this process's threads. One that ends after the listing only
    // makes its own call fail, and the loop goes on.
    for (const QString &thread : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sched_setaffinity(pid_t(thread.toInt()), sizeof clientSet, &clientSet);
    return QStringLiteral("the client and its peers run on CPUs %1, the loopback server on CPUs %2")
        .arg(listed(client), listed(server));
}
