/*
 * Takes a call from path to outcome: the path is resolved to a URL, a Sender puts the request on
 * the network, await() waits for the reply, bodyOf() and accepted() judge it, and complete() runs
 * the callbacks. A failure at any of these steps travels on as a failed Result, so complete() is
 * the one place where callers hear of it. A reply that says signed out also removes the account
 * and emits signedOut() before those callbacks run.
 */
#include "core/http/http_service.h"

#include "core/common/locator.h"
#include "core/common/off_thread.h"
#include "core/common/toast.h"
#include "core/http/cloud_sync.h"
#include "core/http/connect_timeout.h"
#include "core/http/user_api.h"
#include "core/logic/user/user_service_logic.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTimer>

#include <utility>

namespace {
const char kBaseUrl[] = "https://api.ovrant.com";
const QString kSignedOutTitle = QStringLiteral("操作失败");
const QString kSignedOutMessage = QStringLiteral("未登录，请先进行登录");
const QString kSignedOutFailure = QStringLiteral("The service says the account is not signed in.");
const QString kTimeoutFailure = QStringLiteral("No connection to the service within %1 ms.");
const QByteArray kJsonType = QByteArrayLiteral("application/json");

// Given to the user logic as its way to fetch the account. A failed request and a reply whose
// decoded data is no JSON object both come back as nothing.
void answerAccountRequest(std::function<void(std::optional<QJsonObject>)> reply)
{
    UserApi::getUserInfo([reply = std::move(reply)](std::optional<ApiEnvelope> envelope) {
        if (!envelope || !envelope->decoded().isObject())
            return reply(std::nullopt);
        reply(envelope->decoded().toObject());
    });
}

// The caller owns the form. It is made inside the Sender, which does not run for a URL that cannot
// be sent, so no form is left without a reply to own it.
QHttpMultiPart *formOf(const QVariantMap &fields)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(it.key()));
        part.setBody(it.value().toString().toUtf8());
        form->append(part);
    }
    return form;
}
}

QUrl HttpService::defaultBaseUrl()
{
    return QUrl(QString::fromLatin1(kBaseUrl));
}

HttpService &HttpService::shared()
{
    return Locator::get<HttpService>();
}

// The token is read through m_users at each request, so a sign-in or sign-out takes effect without
// rebuilding the client. CloudSync gets this object and is therefore built last and destroyed
// first, while the client still exists.
HttpService::HttpService(UserServiceLogic &users, QUrl baseUrl)
    : m_users(users)
    , m_client(ServiceUrl(std::move(baseUrl)), [this] { return m_users.token(); })
    , m_cloudSync(std::make_unique<CloudSync>(*this))
{
    m_users.setAccountRequest(answerAccountRequest);
}

// Defined here because deleting the CloudSync held by the unique_ptr needs its full type, which
// the header only declares.
HttpService::~HttpService() = default;

void HttpService::get(const QString &path, const QVariantMap &query, Completion done, RequestCallbacks callbacks)
{
    const Sender send = [this](const QUrl &url) { return m_client.send(QByteArrayLiteral("GET"), url); };
    start(m_client.service().resolve(path, query), send, std::move(callbacks), std::move(done));
}

void HttpService::postJson(const QString &path, const std::optional<QJsonObject> &data, Completion done,
                           RequestCallbacks callbacks)
{
    // Capturing data by reference holds because start() calls the Sender before it returns or not
    // at all; a Sender kept for later would need a copy.
    const Sender send = [this, &data](const QUrl &url) {
        if (!data)
            return m_client.send(QByteArrayLiteral("POST"), url);
        // An empty object is still sent, as "{}" with the JSON content type; only nullopt leaves
        // out the body and the type.
        return m_client.send(QByteArrayLiteral("POST"), url, QJsonDocument(*data).toJson(QJsonDocument::Compact),
                             kJsonType);
    };
    start(m_client.service().resolve(path), send, std::move(callbacks), std::move(done));
}

void HttpService::postJsonBody(const QString &path, const QByteArray &json, Completion done)
{
    const Sender send = [this, &json](const QUrl &url) {
        return m_client.send(QByteArrayLiteral("POST"), url, json, kJsonType);
    };
    start(m_client.service().resolve(path), send, {}, std::move(done));
}

void HttpService::postForm(const QString &path, const QVariantMap &fields, Completion done)
{
    const Sender send = [this, &fields](const QUrl &url) {
        return m_client.send(QByteArrayLiteral("POST"), url, formOf(fields));
    };
    start(m_client.service().resolve(path), send, {}, std::move(done));
}

void HttpService::autoSync(std::function<void(Status)> done)
{
    m_cloudSync->autoSync(std::move(done));
}

void HttpService::getLarge(const QString &path, Completion done)
{
    const Sender send = [this](const QUrl &url) { return m_client.send(QByteArrayLiteral("GET"), url); };
    start(m_client.service().resolve(path), send, {}, std::move(done), Decoding::OffThread);
}

void HttpService::start(const Result<QUrl> &url, const Sender &send, RequestCallbacks callbacks, Completion done,
                        Decoding decoding)
{
    if (url)
        return await(send(url.value()), std::move(callbacks), std::move(done), decoding);
    // Going through the event loop keeps done from running inside the caller's own call. The
    // lambda holds copies and uses the static complete(), not this object, so it stays valid even
    // if the service is gone by then.
    QTimer::singleShot(0, [failure = Result<ApiEnvelope>::failure(url.error()), callbacks = std::move(callbacks),
                           done = std::move(done)] { complete(failure, callbacks, done); });
}

void HttpService::await(QNetworkReply *reply, RequestCallbacks callbacks, Completion done, Decoding decoding)
{
    // The reply is the context of the connection, so the handler and the callbacks it holds go
    // away with the reply.
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [this, reply, decoding, callbacks = std::move(callbacks), done = std::move(done)] {
                         // Deletion waits for the event loop, so the reply can still be read
                         // below, and each early return is covered.
                         reply->deleteLater();
                         Result<QByteArray> body = bodyOf(*reply);
                         if (!body)
                             return complete(Result<ApiEnvelope>::failure(body.error()), callbacks, done);
                         if (decoding == Decoding::Here)
                             return complete(accepted(ApiEnvelope::fromBody(body.value())), callbacks, done);
                         // Only the decoding moves to the other thread, with the bytes moved into
                         // its task. accepted() stays in the second callback because it may show a
                         // toast, change the accounts and emit a signal.
                         OffThread::run<ApiEnvelope>(
                             this, [bytes = std::move(body).value()] { return ApiEnvelope::fromBody(bytes); },
                             [this, callbacks, done](ApiEnvelope envelope) {
                                 complete(accepted(std::move(envelope)), callbacks, done);
                             });
                     });
}

// Order: onSuccess, onError, onDone, done. When onSuccess returns a failure the outcome is
// replaced, so onError also runs with that reason and done gets nothing, although a good reply
// came.
void HttpService::complete(Result<ApiEnvelope> outcome, const RequestCallbacks &callbacks, const Completion &done)
{
    if (outcome && callbacks.onSuccess) {
        if (const Status handled = callbacks.onSuccess(outcome.value()); !handled)
            outcome = Result<ApiEnvelope>::failure(handled.error());
    }
    if (!outcome && callbacks.onError)
        callbacks.onError(outcome.error());
    if (callbacks.onDone)
        callbacks.onDone();
    if (done)
        done(outcome ? std::optional(outcome.value()) : std::nullopt);
}

Result<QByteArray> HttpService::bodyOf(QNetworkReply &reply)
{
    // Comes first because the abort on time-out also leaves an error on the reply, whose text
    // would hide that the connect limit was the cause.
    if (ConnectTimeout::expired(reply))
        return Result<QByteArray>::failure(kTimeoutFailure.arg(ConnectTimeout::kLimitMs));
    if (reply.error() != QNetworkReply::NoError)
        return Result<QByteArray>::failure(reply.errorString());
    // A reply without a status code reads as 0 and fails here. So does a redirect that is not
    // followed, as on requests with the token: a 302 is no network error but lies outside 200 to
    // 299.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return Result<QByteArray>::failure(QStringLiteral("The service answered with status %1.").arg(status));
    return reply.readAll();
}

// Signing out happens before the failure is returned, so callbacks that look at the accounts
// already find the current one removed.
Result<ApiEnvelope> HttpService::accepted(ApiEnvelope envelope)
{
    if (!envelope.saysSignedOut())
        return envelope;
    signOut();
    return Result<ApiEnvelope>::failure(kSignedOutFailure);
}

void HttpService::signOut()
{
    Toast::show(kSignedOutTitle, kSignedOutMessage, Toast::Kind::Error);
    // The local shared_ptr keeps the model alive while it is being removed. There may be no user,
    // for instance when a second reply says signed out after the first has removed the account;
    // the toast and the signal still follow.
    if (const std::shared_ptr<UserModel> user = m_users.state.user.value())
        m_users.deleteUser(user);
    emit signedOut();
}
