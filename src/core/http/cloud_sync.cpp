/*
 * Moves the encrypted backup in both directions as a chain of callbacks. An upload passes from
 * checkSynPwd to syncToServer, which collects and encrypts the data, and then to upload, which
 * posts it. A restore passes from checkSynPwd to restoreWith, which fetches, decrypts and parses,
 * and then to mergeRecords, which writes. requestUpload and startPendingUpload coordinate the two
 * through m_uploading, m_uploadPending and m_merging; direct calls of autoSync or syncToServer do
 * not touch these flags.
 */
#include "core/http/cloud_sync.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/common/off_thread.h"
#include "core/common/snackbar_notice.h"
#include "core/common/toast.h"
#include "core/http/http_service.h"
#include "core/http/service_url.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/user/backup_merge.h"
#include "core/logic/user/sync_bundle.h"
#include "core/logic/user/sync_bundle_records.h"
#include "core/logic/user/user_service_logic.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <utility>

namespace {
const QString kUploadPath = QStringLiteral("/synV2");
const QString kOnePath = QStringLiteral("/synV2/one/");
const QString kUploadError = QStringLiteral("Sync to server error: ");
const QString kRestoreError = QStringLiteral("Sync from server error: ");

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Gives a missing reply its own text, because there is no envelope to take a message from.
QString refusal(const std::optional<ApiEnvelope> &reply)
{
    if (!reply)
        return QStringLiteral("no reply from the service");
    return QStringLiteral("the service refused: %1").arg(reply->message());
}
} // namespace

CloudSync::CloudSync(HttpService &http, BackupEnvelope::KdfParams params) : m_http(http), m_encryption(params) {}

void CloudSync::setPasswordPrompt(PasswordPrompt prompt)
{
    m_prompt = std::move(prompt);
}

void CloudSync::checkSynPwd(std::function<void(QString)> done)
{
    UserServiceLogic &users = Locator::getOrPut<UserServiceLogic>();
    if (!users.isLogin()) {
        Toast::show(text(kNotSignedInTitle), text(kNotSignedInText), Toast::Kind::Warning);
        return done(QString());
    }
    QPointer<CloudSync> alive(this);
    // The status of the fetch is ignored: even after a failed one, a password already in the
    // configuration is used. The configuration is read only now, once the fetch has answered.
    users.fetchUser([alive, done = std::move(done)](Status) {
        if (!alive)
            return;
        const QString stored = Locator::getOrPut<ConfigServiceLogic>().state.values.get(config_key::synPwd);
        if (!stored.isEmpty())
            return done(stored);
        // Only an accepted password is stored, so a cancelled or refused input leaves the setting
        // empty and the next call asks again.
        alive->askPassword([done](QString password) {
            if (!password.isEmpty())
                Locator::getOrPut<ConfigServiceLogic>().set(config_key::synPwd, password);
            done(password);
        });
    });
}

void CloudSync::askPassword(std::function<void(QString)> done)
{
    auto answer = [done = std::move(done)](PasswordEntry entry) {
        // Emptiness is tested first because two empty texts are equal and would pass the
        // comparison below as a valid password.
        if (entry.password.isEmpty() || entry.repeated.isEmpty()) {
            Toast::show(text(kHintTitle), text(kEmptyInput), Toast::Kind::Warning);
            return done(QString());
        }
        if (entry.password != entry.repeated) {
            Toast::show(text(kHintTitle), text(kMismatch), Toast::Kind::Warning);
            return done(QString());
        }
        done(entry.password);
    };
    // Sends an empty entry through the same check, so the caller still gets its answer, the empty
    // text, and the user sees the hint.
    if (!m_prompt)
        return answer({});
    m_prompt(std::move(answer));
}

void CloudSync::autoSync(Finished done)
{
    QPointer<CloudSync> alive(this);
    checkSynPwd([alive, done = std::move(done)](QString password) {
        // Answers with an ok status, so callers that report errors stay quiet when the user is
        // signed out or cancels.
        if (!alive || password.isEmpty())
            return done(Status());
        Toast::show(text(kSyncingTitle), text(kSyncingText), Toast::Kind::Info);
        alive->syncToServer(password, [done](Status uploaded) {
            // Only success is announced here; a failure has already been shown by uploadFailed.
            if (uploaded)
                Toast::show(text(kSyncedTitle), text(kSyncedText), Toast::Kind::Success);
            done(uploaded);
        });
    });
}

void CloudSync::syncToServer(const QString &password, Finished done)
{
    QPointer<CloudSync> alive(this);
    SyncBundle::collectInSlices(this, [alive, password, done = std::move(done)](SyncBundle collected) {
        // Counted before the bundle is moved away, since upload needs the numbers after the bundle
        // itself is gone.
        const SyncBundle::Counts counts = collected.counts();
        // The pool task is the bundle's last holder: its many small parts are freed off the UI thread too.
        auto bundle = std::make_shared<SyncBundle>(std::move(collected));
        // std::exchange empties the captured pointer, so the task lets go of the bundle as soon as
        // text() has run instead of holding it until the closure is destroyed.
        alive->m_encryption.encryption(
            password, [bundle]() mutable { return std::exchange(bundle, nullptr)->text(); },
            [alive, counts, done](Result<QString> content) {
                // uploadFailed is static, so an encryption error reaches the caller even when this
                // object no longer exists.
                if (!content)
                    return uploadFailed(content.error(), done);
                if (alive)
                    alive->upload(content.value(), counts, done);
            });
    });
}

void CloudSync::upload(const QString &content, const SyncBundle::Counts &counts, Finished done)
{
    // The body of a large library is written off the UI thread as well.
    OffThread::run<QByteArray>(
        this,
        [content, counts] {
            // The counts describe the collected data, while the size is taken from the encrypted
            // content that is actually sent.
            const QJsonObject body{
                {QStringLiteral("content"), content},
                {QStringLiteral("numberContent"), SyncBundle::countsText(counts, SyncBundle::sizeOf(content))},
            };
            return QJsonDocument(body).toJson(QJsonDocument::Compact);
        },
        [alive = QPointer<CloudSync>(this), done](QByteArray encoded) {
            alive->m_http.postJsonBody(kUploadPath, encoded, [done](std::optional<ApiEnvelope> reply) {
                if (!reply || !reply->success())
                    return uploadFailed(refusal(reply), done);
                done(Status());
            });
        });
}

void CloudSync::syncFromServer(const QString &id, Finished done)
{
    QPointer<CloudSync> alive(this);
    checkSynPwd([alive, id, done = std::move(done)](QString password) {
        // Unlike in autoSync, a missing password is a failure here: the caller asked for a restore
        // and got none. `done` is optional for this method, so it is tested before the call.
        if (!alive || password.isEmpty()) {
            if (done)
                done(Status::failure(QStringLiteral("No backup password.")));
            return;
        }
        alive->restoreWith(password, id, done);
    });
}

void CloudSync::restoreWith(const QString &password, const QString &id, Finished done)
{
    QPointer<CloudSync> alive(this);
    m_http.getLarge(kOnePath + ServiceUrl::segment(id), [alive, password, done](std::optional<ApiEnvelope> reply) {
        if (!alive)
            return;
        // toObject gives an empty object for data of another type, so a missing reply, odd data
        // and an absent field all end as a value that is not a string and fail the one check
        // below.
        const QJsonValue content = reply ? reply->data().toObject().value(QStringLiteral("content")) : QJsonValue();
        // A successful reply without content gets its own message, since refusal would wrongly
        // call it refused; the other cases are left to refusal.
        if (!reply || !reply->success() || !content.isString())
            return restoreFailed(reply && reply->success() ? QStringLiteral("the backup has no content") : refusal(reply),
                                 done);
        alive->m_encryption.decode(password, content.toString(), [alive, done](Result<QByteArray> plain) {
            if (!plain) {
                // Only a backup that the password does not open is the password's fault.
                const bool wrongPassword = plain.error() == SyncEncryption::kNotOpened;
                Toast::show(text(kDecryptTitle), text(wrongPassword ? kDecryptText : kDamagedText), Toast::Kind::Warning);
                return restoreFailed(plain.error(), done);
            }
            OffThread::run<Result<SyncBundleRecords>>(
                alive, [plain = std::move(plain).value()] { return SyncBundleRecords::parse(plain); },
                [alive, done](Result<SyncBundleRecords> records) {
                    if (!records)
                        return restoreFailed(records.error(), done);
                    alive->mergeRecords(std::move(records).value(), done);
                });
        });
    });
}

void CloudSync::mergeRecords(SyncBundleRecords records, Finished done)
{
    // A counter rather than a flag, because restores can overlap: with two running it stands at 2,
    // and uploads wait until both have brought it back to 0.
    ++m_merging;
    QPointer<CloudSync> alive(this);
    BackupMerge::updateLocalData(records, [alive, done](Status merged) {
        if (alive) {
            // Lowered before the call below, which would otherwise still see a restore writing and
            // return. This happens after a failed merge too, so a failure does not block later
            // uploads.
            --alive->m_merging;
            alive->startPendingUpload();
        }
        // Part of the backup may be in already; the user is told which part.
        if (!merged)
            return restoreFailed(merged.error(), done, merged.error());
        SnackbarNotice::show(text(kSuccessTitle), text(kRestored));
        ErrorHook::deliver(done, Status());
    });
}

void CloudSync::requestUpload()
{
    // Requests made in the meantime share one flag: three of them during a running upload lead to
    // a single further upload, not three.
    if (m_uploading || m_merging > 0) {
        m_uploadPending = true;
        return;
    }
    // Must be set before autoSync, which can answer at once when nobody is signed in. Set
    // afterwards, it would overwrite the reset in the callback and hold back every later request.
    m_uploading = true;
    QPointer<CloudSync> alive(this);
    autoSync([alive](Status uploaded) {
        if (!uploaded)
            ErrorHook::report(uploaded.error());
        if (!alive)
            return;
        // Cleared first, since startPendingUpload does nothing while an upload counts as running.
        alive->m_uploading = false;
        alive->startPendingUpload();
    });
}

void CloudSync::startPendingUpload()
{
    // Called at the end of both uploads and merges, so whichever finishes last starts the waiting
    // upload.
    if (!m_uploadPending || m_uploading || m_merging > 0)
        return;
    // Cleared before the new request: if autoSync answers at once, its callback comes back here
    // and would otherwise start uploads without end.
    m_uploadPending = false;
    requestUpload();
}

void CloudSync::uploadFailed(const QString &error, const Finished &done)
{
    qWarning().noquote() << kUploadError + error;
    SnackbarNotice::show(text(kErrorTitle), text(kUploadFailed));
    done(Status::failure(error));
}

void CloudSync::restoreFailed(const QString &error, const Finished &done, const QString &detail)
{
    // The log gets the error in any case; the user sees it only when the caller also passes it as
    // the detail.
    qWarning().noquote() << kRestoreError + error;
    const QString failed = text(kRestoreFailed);
    SnackbarNotice::show(text(kErrorTitle), detail.isEmpty() ? failed : failed + QLatin1Char('\n') + detail);
    ErrorHook::deliver(done, Status::failure(error));
}
