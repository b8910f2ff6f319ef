#pragma once

#include "../../ssh/ssh_test_context.h"
#include "core/logic/transfer/transfer_tasks.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A client with SFTP open to the test sshd, a remote folder that the login user owns, a local folder for
// the files and downloads, the task list, and the toasts shown.
class TransferFixture : public ::testing::Test
{
public:
    static QByteArray contentOf(qint64 size, int seed = 0);
    static void write(const QString &path, const QByteArray &content);
    static QByteArray read(const QString &path);
    // SHA-256 of a file read in pieces.
    static QByteArray digestOf(const QString &path);
    // Prints `stat` of the paths (mode, owner, name), so a run shows who may read them.
    static void printStat(const QStringList &paths);

protected:
    struct Shown
    {
        QString title;
        QString message;
    };

    void SetUp() override;
    void TearDown() override;

    // Hands a path under the remote folder to the login user, as the files of a user's own folder are.
    void handOver(const QString &path) const;
    QString remote(const QString &name) const { return m_remote.filePath(name); }
    QString remoteFolder() const { return m_remote.path(); }
    QString local(const QString &name) const { return m_local.filePath(name); }
    QString downloads() const { return m_local.filePath(QStringLiteral("downloads")); }

    TransferTasks::Task upload(const QString &localPath, const QString &remoteFolder);
    TransferTasks::Task download(const QString &remotePath);
    static bool reaches(const TransferTasks::Task &task, int status, int timeoutMs = 120000);
    static bool fails(const TransferTasks::Task &task, int timeoutMs = 60000);

    SshTestContext context;
    SshdFixture sshd;
    std::unique_ptr<SshConnection> client;
    TransferTasks tasks;
    QList<Shown> toasts;

private:
    QTemporaryDir m_remote;
    QTemporaryDir m_local;
};
