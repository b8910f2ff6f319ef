/*
 * Fetches files over HTTP on Qt's event loop and reports through callbacks. fetch() enters a
 * Transfer under the URL's text, head() checks the server's answer, get() streams the body to
 * disk, and finish() removes the Transfer and tells those waiting. The lambdas on a reply refer to
 * the Transfer directly, so it has to stay in m_transfers until finish(). HEAD and GET share one
 * stall timer, which watchStall() moves from the first reply to the second.
 */
#include "core/logic/configs/installer_download.h"

#include "core/http/connect_timeout.h"
#include "core/http/http_client.h"
#include "core/logic/configs/installer_file_name.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

// The state of one URL between fetch() and finish(). It lives behind a unique_ptr, so its address
// holds while other URLs come and go, which the lambdas capturing it by reference rely on.
struct InstallerDownload::Transfer
{
    std::vector<Callbacks> waiting;
    // Turns null once the reply is deleted, so the destructor skips requests that are already
    // gone.
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QFile> file;
    QString path;
    QTimer stall;
    // Set just before abort(), so that replyError() can tell a stall from any other failure.
    bool stalled = false;
};

InstallerDownload::InstallerDownload(HttpClient &client, QStringList allowedSchemes, int stallLimitMs)
    : m_client(client), m_allowedSchemes(std::move(allowedSchemes)), m_stallLimitMs(stallLimitMs)
{
}

InstallerDownload::~InstallerDownload()
{
    for (auto &[url, transfer] : m_transfers) {
        if (!transfer->reply)
            continue;
        // Nobody is told of a download the application gave up.
        transfer->reply->disconnect(this);
        // abort() emits finished(), so the disconnect has to come first: the handler would call
        // finish(), which erases from the map this loop is walking.
        transfer->reply->abort();
    }
}

QString InstallerDownload::folder() const
{
    return m_folder ? m_folder->path() : QString();
}

bool InstallerDownload::allowed(const QUrl &url) const
{
    // The host is required as well: "https:setup.exe" has an allowed scheme but names no server.
    return url.isValid() && !url.host().isEmpty() && m_allowedSchemes.contains(url.scheme(), Qt::CaseInsensitive);
}

InstallerDownload::Transfer *InstallerDownload::transferOf(const QUrl &url)
{
    const auto found = m_transfers.find(url.toString());
    return found == m_transfers.end() ? nullptr : found->second.get();
}

void InstallerDownload::fetch(const QUrl &url, Callbacks callbacks)
{
    if (Transfer *running = transferOf(url))
        return running->waiting.push_back(std::move(callbacks));
    auto transfer = std::make_unique<Transfer>();
    transfer->waiting.push_back(std::move(callbacks));
    // Entered before head(), which dereferences the result of transferOf() without a check.
    m_transfers.emplace(url.toString(), std::move(transfer));
    if (!allowed(url)) {
        // Told on the event loop, as every other outcome.
        QMetaObject::invokeMethod(this, [this, url] {
            finish(url, QStringLiteral("the installer address %1 is not an https address").arg(url.toString()));
        }, Qt::QueuedConnection);
        return;
    }
    head(url);
}

void InstallerDownload::watchStall(Transfer &transfer, QNetworkReply *reply)
{
    transfer.stall.setSingleShot(true);
    transfer.stall.setInterval(m_stallLimitMs);
    // Removes the handler tied to the HEAD reply when the GET starts, as the timer is used for
    // both.
    transfer.stall.disconnect();
    // With the reply as context the handler goes when the reply does, so the captured pointer is
    // not used after that.
    connect(&transfer.stall, &QTimer::timeout, reply, [&transfer, reply] {
        transfer.stalled = true;
        reply->abort();
    });
    // Each sign of life restarts the whole interval, so the limit bounds silence and not the total
    // time: at 30000 ms a slow download may take an hour as long as data keeps coming.
    const auto received = [&transfer] { transfer.stall.start(); };
    connect(reply, &QNetworkReply::metaDataChanged, &transfer.stall, received);
    connect(reply, &QNetworkReply::downloadProgress, &transfer.stall, received);
    transfer.stall.start();
}

QString InstallerDownload::replyError(QNetworkReply &reply, const Transfer &transfer) const
{
    // Asked before the general error, since a stalled reply was aborted and would otherwise show
    // only the text for a cancelled request.
    if (transfer.stalled)
        return QStringLiteral("nothing received for %1 s").arg(m_stallLimitMs / 1000.0);
    if (ConnectTimeout::expired(reply))
        return QStringLiteral("no connection within %1 ms").arg(ConnectTimeout::kLimitMs);
    // Without a status line the attribute is empty and toInt() gives 0. A failed host lookup thus
    // shows Qt's own text, while a 404 gets the status message below.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply.error() != QNetworkReply::NoError && status == 0)
        return reply.errorString();
    if (status < 200 || status > 299)
        return QStringLiteral("the server answered with status %1").arg(status);
    // A redirect may only lead to another allowed address.
    if (!allowed(reply.url()))
        return QStringLiteral("the installer address %1 is not an https address").arg(reply.url().toString());
    return {};
}

// Needs the URL's Transfer in the map. A bad status or a forbidden redirect is found here, before
// a folder or file is made.
void InstallerDownload::head(const QUrl &url)
{
    QNetworkReply *reply = m_client.send(QByteArrayLiteral("HEAD"), url);
    Transfer &transfer = *transferOf(url);
    transfer.reply = reply;
    watchStall(transfer, reply);
    connect(reply, &QNetworkReply::finished, this, [this, url, reply, &transfer] {
        // Not a plain delete, because the reply is still emitting finished().
        reply->deleteLater();
        if (const QString error = replyError(*reply, transfer); !error.isEmpty())
            return finish(url, error);
        get(url);
    });
}

void InstallerDownload::get(const QUrl &url)
{
    Transfer &transfer = *transferOf(url);
    if (!m_folder) {
        // Made once and shared by later downloads; QTemporaryDir removes it with its contents.
        // Members are destroyed in reverse order, so the transfers close their files before the
        // folder goes.
        m_folder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("ovrant-installer-XXXXXX")));
        if (!m_folder->isValid()) {
            const QString error = m_folder->errorString();
            // Leaves folder() empty and lets the next download try again.
            m_folder.reset();
            return finish(url, QStringLiteral("cannot make a folder for the installer: %1").arg(error));
        }
    }
    transfer.path = QDir(m_folder->path()).filePath(InstallerFileName::of(url));
    transfer.file = std::make_unique<QFile>(transfer.path + kPartialSuffix);
    if (!transfer.file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return finish(url, QStringLiteral("cannot write %1: %2").arg(transfer.file->fileName(), transfer.file->errorString()));
    QNetworkReply *reply = m_client.send(QByteArrayLiteral("GET"), url);
    transfer.reply = reply;
    watchStall(transfer, reply);
    connect(reply, &QNetworkReply::readyRead, this, [&transfer, reply] { transfer.file->write(reply->readAll()); });
    // Qt passes -1 as total while the length is unknown.
    connect(reply, &QNetworkReply::downloadProgress, this, [&transfer](qint64 received, qint64 total) {
        for (const Callbacks &callbacks : transfer.waiting) {
            if (callbacks.onProgress)
                callbacks.onProgress(received, total);
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, url, reply, &transfer] {
        reply->deleteLater();
        // Picks up what arrived after the last readyRead.
        transfer.file->write(reply->readAll());
        QString error = replyError(*reply, transfer);
        if (error.isEmpty() && !transfer.file->flush())
            error = transfer.file->errorString();
        transfer.file->close();
        if (error.isEmpty()) {
            // QFile::rename() does not overwrite, so an earlier download of the same name has to
            // go first.
            QFile::remove(transfer.path);
            if (!transfer.file->rename(transfer.path))
                error = QStringLiteral("cannot rename %1: %2").arg(transfer.file->fileName(), transfer.file->errorString());
        }
        // After a failed rename the QFile still names the partial file, so that is what is
        // removed.
        if (!error.isEmpty())
            transfer.file->remove();
        finish(url, error, transfer.path);
    });
}

void InstallerDownload::finish(const QUrl &url, const QString &error, const QString &path)
{
    const auto found = m_transfers.find(url.toString());
    if (found == m_transfers.end())
        return;
    // Taken out before the erase for two reasons: path may refer to the transfer's own field, and
    // a callback may fetch() the same URL again, which must then start afresh.
    const std::unique_ptr<Transfer> transfer = std::move(found->second);
    m_transfers.erase(found);
    for (const Callbacks &callbacks : transfer->waiting) {
        if (!error.isEmpty() && callbacks.onError)
            callbacks.onError(error);
        else if (error.isEmpty() && callbacks.onDone)
            callbacks.onDone(path);
    }
}
