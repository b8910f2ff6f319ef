#pragma once

#include "core/common/result.h"
#include "core/http/http_client.h"
#include "core/http/request_callbacks.h"
#include "core/model/api_envelope.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class IndexLogic;
class MenuLogic;
class QNetworkReply;
class UserServiceLogic;

// The client of the online service. Its request functions never fail on a failed request:
// they complete with the decoded reply, or with nothing when no reply came, the status was
// outside 200 to 299, or the reply said the account is not signed in (which signs it out here
// and shows the sign-in page). They show nothing else; the caller decides what the user sees.
// UI thread only; completions run on the event loop.
class HttpService
{
public:
    using Completion = std::function<void(std::optional<ApiEnvelope> reply)>;

    static QUrl defaultBaseUrl();
    // The application's instance, registered in the service locator at start-up; the endpoint
    // wrappers send through it.
    static HttpService &shared();

    // Registers the repositories and the two navigation controllers, keeping instances that
    // are registered already. No network or file work starts here.
    explicit HttpService(QUrl baseUrl = defaultBaseUrl());

    // For transfers beyond the envelope (the installer download): same token rule and
    // connect time-out.
    HttpClient &client() { return m_client; }

    void get(const QString &path, const QVariantMap &query = {}, Completion done = {},
             RequestCallbacks callbacks = {});
    // Without data no body is sent.
    void postJson(const QString &path, const std::optional<QJsonObject> &data = std::nullopt,
                  Completion done = {}, RequestCallbacks callbacks = {});
    // Each field is one text part of a multipart form.
    void postForm(const QString &path, const QVariantMap &fields, Completion done = {});
    // The backup upload the quit flow waits for; done runs once it is over.
    void autoSync(std::function<void(Status)> done);

private:
    using Sender = std::function<QNetworkReply *(const QUrl &url)>;

    void registerServices();
    // A URL that cannot be sent fails on the event loop, like any other failure.
    void start(const Result<QUrl> &url, const Sender &send, RequestCallbacks callbacks, Completion done);
    void await(QNetworkReply *reply, RequestCallbacks callbacks, Completion done);
    static void complete(Result<ApiEnvelope> outcome, const RequestCallbacks &callbacks, const Completion &done);
    Result<ApiEnvelope> replyOf(QNetworkReply &reply);
    void signOut();

    UserServiceLogic *m_users = nullptr;
    MenuLogic *m_menu = nullptr;
    IndexLogic *m_index = nullptr;
    HttpClient m_client;
};
