#pragma once

#include "core/session/cd_target.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class SshConnection;
class TermModel;

// Follows the shell's working folder from the rows the user enters: each cd found is resolved and
// tested on the server, and currentDirectory takes it once the server confirms the folder. The cds
// of a session run one after the other, each from the folder the one before it left. Lives as a
// child of its session, so no answer outlives it.
class WorkingDirectoryTracker : public QObject
{
    Q_OBJECT

public:
    // The row the user just entered; returns at once, the tests run in the background.
    static void processCommand(TermModel &model, const QString &row);
    // The session's tracker, made at its first cd.
    static WorkingDirectoryTracker &of(TermModel &model);

    // A cd is waiting or being tested.
    bool busy() const { return m_running || !m_waiting.isEmpty(); }

private:
    explicit WorkingDirectoryTracker(TermModel &model);

    void add(const QList<CdTarget> &targets);
    void next();
    void test(SshConnection &client, const CdTarget &target);
    void finish();
    void fail(const QString &error);
    // Answers of a connection the session has left behind never come; forget them.
    void dropStale();

    TermModel &m_model;
    QList<CdTarget> m_waiting;
    bool m_running = false;
    // What is being tested and where, and which answers still count.
    QPointer<SshConnection> m_runningOn;
    quint64 m_generation = 0;
    // Read once per connection, at its first cd that needs it.
    QPointer<SshConnection> m_homeOf;
    QString m_home;
};
