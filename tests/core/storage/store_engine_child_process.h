#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace store_engine_test {

// The test binary run again to play another process: it runs only the current test, with an
// environment variable telling the test which part to play. Only lines the child prints
// through say() are read, so the test runner's own output does not interfere.
class ChildProcess
{
public:
    ChildProcess(const char *role, const QString &argument);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // The argument when this process is the child playing role, else empty.
    static QString argumentFor(const char *role);
    // Prints one line for the parent, at once.
    static void say(const QString &line);

    // Waits until the child has said count lines in all; false on timeout or exit before.
    bool waitForLines(int count, int milliseconds = 20000);
    const QStringList &lines() const { return m_lines; }
    // Kills the child the hard way and collects what it said before.
    void kill();

private:
    void collect();

    // The child's temporary location: a killed child leaves its fixture's folder behind, and it goes with this.
    QTemporaryDir m_temporary;
    QProcess m_process;
    QByteArray m_pending;
    QStringList m_lines;
};

} // namespace store_engine_test
