#pragma once

#include "base/result.h"
#include "core/http/http_client.h"
#include "core/http/request_callbacks.h"
#include "core/model/api_envelope.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class CloudSync;
class QNetworkReply;
class UserServiceLogic;

// The client of the online service. Its request functions never fail on a failed request:
// they complete with the decoded reply, or with nothing when no reply came, the status was
// outside 200 to 299, or the reply said the account is not signed in (which signs it out here
// and announces it, so the shell can show the sign-in page). They show nothing else; the
// caller decides what the user sees. UI thread only; completions run on the event loop.
class HttpService : public QObject
{
    Q_OBJECT

public:
    using Completion = std::function<void(std::optional<ApiEnvelope> reply)>;

    static QUrl defaultBaseUrl();
    // The application's instance, registered in the service locator at start-up; the endpoint
    // wrappers send through it.
    static HttpService &shared();

    // Sends with the account's token. No network or file work starts here.
    explicit HttpService(UserServiceLogic &users, QUrl baseUrl = defaultBaseUrl());
    ~HttpService() override;

    // For transfers beyond the envelope (the installer download): same token rule and
    // connect time-out.
    HttpClient &client() { return m_client; }

    void get(const QString &path, const QVariantMap &query = {}, Completion done = {},
             RequestCallbacks callbacks = {});
    // Without data no body is sent.
    void postJson(const QString &path, const std::optional<QJsonObject> &data = std::nullopt,
                  Completion done = {}, RequestCallbacks callbacks = {});
    // A GET whose reply may be large (a whole backup): it is decoded off the UI thread.
    void getLarge(const QString &path, Completion done);
    // A body already encoded as JSON, for one too large to encode on the UI thread.
    void postJsonBody(const QString &path, const QByteArray &json, Completion done = {});
    // Each field is one text part of a multipart form.
    void postForm(const QString &path, const QVariantMap &fields, Completion done = {});
    // The backup upload the quit flow waits for; done runs once it is over.
    void autoSync(std::function<void(Status)> done);
    // The backup's password, upload and restore.
    CloudSync &cloudSync() { return *m_cloudSync; }

signals:
    // The service said the account is not signed in; the account is already removed.
    void signedOut();

private:
    using Sender = std::function<QNetworkReply *(const QUrl &url)>;
    enum class Decoding { Here, OffThread };

    // A URL that cannot be sent fails on the event loop, like any other failure.
    void start(const Result<QUrl> &url, const Sender &send, RequestCallbacks callbacks, Completion done,
               Decoding decoding = Decoding::Here);
    void await(QNetworkReply *reply, RequestCallbacks callbacks, Completion done, Decoding decoding);
    static void complete(Result<ApiEnvelope> outcome, const RequestCallbacks &callbacks, const Completion &done);
    // The body of a reply with a status from 200 to 299.
    static Result<QByteArray> bodyOf(QNetworkReply &reply);
    // Fails a reply that says the account is not signed in, after signing it out here.
    Result<ApiEnvelope> accepted(ApiEnvelope envelope);
    void signOut();

    UserServiceLogic &m_users;
    HttpClient m_client;
    std::unique_ptr<CloudSync> m_cloudSync;
};
