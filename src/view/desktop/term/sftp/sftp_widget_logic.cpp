#include "view/desktop/term/sftp/sftp_widget_logic.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/logic/config/config_service_logic.h"
#include "core/model/term_model.h"
#include "core/ssh/ssh_connection.h"
#include "view/desktop/term/sftp/sftp_listing.h"
#include "view/desktop/term/sftp/sftp_permissions.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>

namespace {

const QString kThrottled = QStringLiteral("刷新操作过于频繁，已忽略");
const QString kLoadFailed = QStringLiteral("Failed to load files: ");
const QString kNoSftp = QStringLiteral("the session has no SFTP connection");
const QString kDeleteFailedTitle = QStringLiteral("删除失败");
const QString kDeleteFailedText = QStringLiteral("该目录下存在文件，无法直接删除");
const QString kNotEmpty = QStringLiteral("the folder is not empty");
const QString kModeChanged = QStringLiteral("✅ 已修改权限为 ");
const QString kModeFailed = QStringLiteral("❌ 修改失败: ");
const QString kModeUnread = QStringLiteral("⚠️ 无法获取远程文件权限: ");
const QString kRunning = QStringLiteral("执行: ");

qint64 steadyMicros()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed() / 1000;
}

} // namespace

SftpWidgetLogic::SftpWidgetLogic(std::shared_ptr<TermModel> session, QObject *parent)
    : QObject(parent), m_session(std::move(session)), m_clock(steadyMicros)
{
    connect(&m_session->currentDirectory, &ObservableBase::changed, this, &SftpWidgetLogic::follow);
}

TermSftp &SftpWidgetLogic::sftp() const
{
    return m_session->sftp;
}

void SftpWidgetLogic::loadFiles(const QString &path)
{
    sftp().sftpFiles.clear();
    const quint64 generation = ++m_loadGeneration;
    if (!canUse({}))
        return;
    QPointer self(this);
    m_session->sshClient->listFolder(path, [self, generation](Result<QList<SftpEntry>> listed) {
        if (!self || generation != self->m_loadGeneration)
            return;
        if (!listed) {
            qWarning().noquote() << kLoadFailed + listed.error();
            return;
        }
        self->sftp().sftpFiles.assign(SftpListing::itemsOf(listed.value()));
    });
}

bool SftpWidgetLogic::refreshFiles()
{
    const qint64 now = m_clock();
    if (m_lastRefreshTime && now - *m_lastRefreshTime <= kRefreshIntervalUs) {
        qInfo().noquote() << kThrottled;
        return false;
    }
    m_lastRefreshTime = now;
    loadFiles(sftp().sftpPathController.value());
    return true;
}

void SftpWidgetLogic::navigateToFolder(const QString &name, int mode)
{
    QString path = sftp().sftpPathController.value();
    if (mode == kPathMode)
        path = name;
    else if (name == QLatin1String(".."))
        path = path == QLatin1String("/") ? path : SftpListing::parentOf(path);
    else if (name != QLatin1String("."))
        path = entryPath(name);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    sftp().sftpPathController.set(path);
    refreshFiles();
}

void SftpWidgetLogic::navigateTyped(const QString &text)
{
    navigateToFolder(SftpListing::resolveTyped(sftp().sftpPathController.value(), text), kPathMode);
}

QString SftpWidgetLogic::entryPath(const QString &name) const
{
    return SftpListing::entryPath(sftp().sftpPathController.value(), name);
}

void SftpWidgetLogic::createFolder(const QString &name, Done done)
{
    if (!canUse(done))
        return;
    m_session->sshClient->makeFolder(entryPath(name), refreshingAfter(std::move(done)));
}

void SftpWidgetLogic::rename(const QString &name, const QString &newName, Done done)
{
    if (!canUse(done))
        return;
    const QString from = entryPath(name);
    const QString to = entryPath(newName);
    qInfo().noquote() << from << to;
    m_session->sshClient->rename(from, to, refreshingAfter(std::move(done)));
}

void SftpWidgetLogic::removes(const QString &name, bool isFolder, Done done)
{
    if (!canUse(done))
        return;
    const QString path = entryPath(name);
    SshConnection *client = m_session->sshClient;
    if (!isFolder) {
        client->removeFile(path, refreshingAfter(std::move(done)));
        return;
    }
    QPointer self(this);
    Done after = refreshingAfter(done);
    client->listFolder(path, [self, path, done, after](Result<QList<SftpEntry>> listed) {
        if (!self)
            return;
        if (!listed)
            return after(Status::failure(listed.error()));
        if (listed.value().size() > 2) {
            Toast::show(kDeleteFailedTitle, kDeleteFailedText, Toast::Kind::Warning);
            if (done)
                done(Status::failure(kNotEmpty));
            return;
        }
        if (self->canUse(after))
            self->m_session->sshClient->removeFolder(path, after);
    });
}

void SftpWidgetLogic::readMode(const QString &path, std::function<void(std::optional<quint32>)> done)
{
    if (!canUse({})) {
        done(std::nullopt);
        return;
    }
    QPointer self(this);
    m_session->sshClient->stat(path, [self, done](Result<SftpEntry> attributes) {
        if (!self)
            return;
        if (!attributes) {
            qWarning().noquote() << kModeUnread + attributes.error();
            return done(std::nullopt);
        }
        if (attributes.value().permissions == 0)
            return done(std::nullopt);
        done(attributes.value().permissions);
    });
}

void SftpWidgetLogic::changeMode(const QString &path, const QString &digits, Done done)
{
    const QString command = SftpPermissions::chmodCommand(digits, path);
    qInfo().noquote() << kRunning + command;
    const auto finish = [digits, done](const Status &status) {
        if (status)
            Toast::show(QString(), kModeChanged + digits, Toast::Kind::Success);
        else
            Toast::show(QString(), kModeFailed + status.error(), Toast::Kind::Error);
        if (done)
            done(status);
    };
    if (!m_session->sshClient)
        return finish(Status::failure(kNoSftp));
    QPointer self(this);
    m_session->sshClient->exec(SftpPermissions::withExitStatus(command), [self, finish](Result<QByteArray> output) {
        if (!self)
            return;
        finish(output ? SftpPermissions::exitStatusOf(output.value()) : Status::failure(output.error()));
    });
}

void SftpWidgetLogic::follow()
{
    const QString directory = m_session->currentDirectory.value();
    qInfo().noquote() << directory;
    QPointer self(this);
    Locator::get<ConfigServiceLogic>().loadConfig(
        QString::fromLatin1(kAutoFollowSetting), [self, directory](Result<ConfigServiceLogic::Ptr> item) {
            if (!self)
                return;
            if (!item)
                return ErrorHook::report(item.error());
            if (item.value() && item.value()->value.toBool())
                self->navigateToFolder(directory, kPathMode);
        });
}

bool SftpWidgetLogic::canUse(const Done &done) const
{
    if (m_session->sshClient && m_session->hasSftp)
        return true;
    if (done)
        done(Status::failure(kNoSftp));
    return false;
}

SftpWidgetLogic::Done SftpWidgetLogic::refreshingAfter(Done done)
{
    QPointer self(this);
    return [self, done = std::move(done)](Status status) {
        if (!self)
            return;
        if (status)
            self->refreshFiles();
        else
            ErrorHook::report(status.error());
        if (done)
            done(status);
    };
}
