#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class HttpClient;
class QFile;
class QNetworkReply;

// Fetches installers into a folder of their own, made private for this run: a HEAD request
// first, then the body streamed into "<name>.part", renamed to the name once complete. Only
// URLs of the allowed schemes (https) are followed. Requests for a URL already on its way join
// that download rather than start another; a request that receives nothing for the stall limit
// fails, so that it never holds up the later ones.
class InstallerDownload : public QObject
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void(const QString &error)> onError;
        std::function<void(qint64 received, qint64 total)> onProgress;
        std::function<void(const QString &path)> onDone;
    };

    static constexpr QLatin1StringView kPartialSuffix{".part"};
    static constexpr int kStallLimitMs = 30000;

    explicit InstallerDownload(HttpClient &client, QStringList allowedSchemes = {QStringLiteral("https")},
                               int stallLimitMs = kStallLimitMs);
    ~InstallerDownload() override;

    void fetch(const QUrl &url, Callbacks callbacks);
    // Where the installers are put; empty until the first download made it.
    QString folder() const;

private:
    struct Transfer;

    void head(const QUrl &url);
    void get(const QUrl &url);
    void finish(const QUrl &url, const QString &error, const QString &path = {});
    // Aborts the transfer's reply once it receives nothing for the stall limit.
    void watchStall(Transfer &transfer, QNetworkReply *reply);
    Transfer *transferOf(const QUrl &url);
    QString replyError(QNetworkReply &reply, const Transfer &transfer) const;
    bool allowed(const QUrl &url) const;

    HttpClient &m_client;
    QStringList m_allowedSchemes;
    int m_stallLimitMs;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::map<QString, std::unique_ptr<Transfer>> m_transfers;
};
