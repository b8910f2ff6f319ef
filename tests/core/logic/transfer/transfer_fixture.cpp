/*
 * Sets up a live SSH and SFTP session for the transfer tests and gives them helpers to make files,
 * start transfers and wait on them. The steps of SetUp depend on their order: the server runs
 * before the client opens, and SFTP is open before a task can use the client. An upload or
 * download is put in the shared task list first and then started, after which reaches and fails
 * poll the task's values until they match or time runs out.
 */
#include "transfer_fixture.h"

#include "core/common/toast.h"
#include "core/logic/transfer/transfer_runs.h"
#include "support/is_ok.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>

#include <pwd.h>
#include <unistd.h>

void TransferFixture::SetUp()
{
    ASSERT_TRUE(m_remote.isValid() && m_local.isValid());
    ASSERT_TRUE(isOk(sshd.start()));
    client = context.connection();
    const std::optional<SshFailure> failure = SshTestContext::open(*client, SshTestContext::hopTo(sshd));
    ASSERT_FALSE(failure) << failure->reason().toStdString();
    // The result comes through a callback, so it stays empty until the wait has seen it; only then
    // can it be checked for success.
    std::optional<Status> opened;
    client->openSftp([&](Status status) { opened = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return opened.has_value(); }));
    ASSERT_TRUE(isOk(*opened));
    // QTemporaryDir gives access to the folder's owner alone, so the login user has to own it to
    // write there over SFTP.
    handOver(m_remote.path());
    ASSERT_TRUE(QDir().mkpath(downloads()));
    Toast::setHandler([this](const QString &title, const QString &message, Toast::Kind, int) {
        toasts.append({title, message});
    });
}

void TransferFixture::TearDown()
{
    // The handler captures this fixture, so it has to go before the fixture is destroyed.
    Toast::setHandler({});
}

void TransferFixture::handOver(const QString &path) const
{
    const passwd *user = ::getpwnam(SshTestContext::loginUser().toUtf8().constData());
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid), 0) << path.toStdString();
}

// The generator starts from size plus seed, so equal arguments give equal bytes, and another seed
// gives other content of the same length.
QByteArray TransferFixture::contentOf(qint64 size, int seed)
{
    QByteArray content(size, Qt::Uninitialized);
    QRandomGenerator random(quint32(size + seed));
    for (qint64 at = 0; at + 4 <= size; at += 4) {
        const quint32 word = random.generate();
        memcpy(content.data() + at, &word, 4);
    }
    // Up to three bytes remain after the whole words: for size 7 the loop fills bytes 0 to 3, and
    // bytes 4, 5 and 6 take their position as value.
    for (qint64 at = size - size % 4; at < size; ++at)
        content[at] = char(at);
    return content;
}

void TransferFixture::write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

QByteArray TransferFixture::read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray TransferFixture::digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

TransferTasks::Task TransferFixture::upload(const QString &localPath, const QString &remoteFolder)
{
    auto task = std::make_shared<FileManager>(localPath, remoteFolder, client.get(), TransferDirection::kUpload);
    tasks.add(task);
    TransferRuns::updateFile(tasks, task);
    return task;
}

TransferTasks::Task TransferFixture::download(const QString &remotePath)
{
    auto task = std::make_shared<FileManager>(QString(), remotePath, client.get(), TransferDirection::kDownload);
    tasks.add(task);
    TransferRuns::downFile(tasks, task, downloads());
    return task;
}

bool TransferFixture::reaches(const TransferTasks::Task &task, int status, int timeoutMs)
{
    return SshTestContext::waitFor([&] { return task->status.value() == status; }, timeoutMs);
}

bool TransferFixture::fails(const TransferTasks::Task &task, int timeoutMs)
{
    return SshTestContext::waitFor([&] { return !task->error.value().isEmpty(); }, timeoutMs);
}

void TransferFixture::printStat(const QStringList &paths)
{
    QProcess stat;
    stat.start(QStringLiteral("stat"), QStringList{QStringLiteral("-c"), QStringLiteral("%A %a %U:%G %n")} + paths);
    stat.waitForFinished();
    std::printf("%s", stat.readAllStandardOutput().constData());
}
