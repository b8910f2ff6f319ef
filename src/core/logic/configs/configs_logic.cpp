/*
 * Drives the window background, two lists fetched from the server, and the update check. A
 * background change reaches the observables at once and the store through a changed copy of the
 * setting, with opacity writes gathered by a timer. An update check goes from the version reply
 * through the skipped-version test, the download and the signature check to the offer callback;
 * install checks the file again and then starts it. Server replies and loaded settings are guarded
 * by a QPointer, so one that comes after the controller has gone changes nothing.
 */
#include "core/logic/configs/configs_logic.h"

#include "core/common/error_hook.h"
#include "core/common/external_open.h"
#include "core/common/locator.h"
#include "core/common/off_thread.h"
#include "core/common/theme_color_controller.h"
#include "core/common/toast.h"
#include "core/http/config_api.h"
#include "core/http/http_service.h"
#include "core/http/user_api.h"
#include "core/logic/active_status/active_status_service_logic.h"
#include "core/logic/config/config_key.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/configs/version_reply.h"
#include "core/logic/user/user_service_logic.h"
#include "core/logic/repository/save_failure.h"

#include <QDebug>
#include <QJsonArray>
#include <QPointer>

#include <algorithm>

namespace {

const QString kImageSetting = QString::fromLatin1(config_key::backgroundImage.name);
const QString kOpacitySetting = QString::fromLatin1(config_key::backgroundOpa.name);

template <typename T>
void assignListOf(const std::optional<ApiEnvelope> &reply, ObservableList<T> &list)
{
    // Without a reply or an array the list keeps its items, while an empty array clears it.
    if (!reply || !reply->data().isArray())
        return;
    QList<T> read;
    for (const QJsonValue &entry : reply->data().toArray()) {
        // A bad entry is logged and left out, so three entries with one bad give a list of two.
        Result<T> item = T::fromJson(entry.toObject());
        if (item)
            read.append(std::move(item).value());
        else
            qWarning().noquote() << item.error();
    }
    list.assign(std::move(read));
}

} // namespace

// m_installers uses the client of m_installerService, so the service must stay declared before it
// in the class: it is then built first and destroyed last.
ConfigsLogic::ConfigsLogic(Wiring wiring)
    : m_configs(Locator::getOrPut<ConfigServiceLogic>()),
      m_backGroundImg(wiring.backGroundImg),
      m_backGroundOpa(wiring.backGroundOpa),
      m_colors(wiring.colors),
      m_offer(std::move(wiring.offer)),
      m_verifier(std::move(wiring.verifier)),
      m_installerService(std::make_unique<HttpService>(Locator::getOrPut<UserServiceLogic>(),
                                                       HttpService::shared().client().service().base())),
      m_installers(m_installerService->client(), std::move(wiring.installerSchemes), wiring.installerStallMs)
{
    Locator::getOrPut<ActiveStatusServiceLogic>();
    m_opacityStore.setSingleShot(true);
    m_opacityStore.setInterval(kOpacityStoreMs);
    // The timer only calls storeOpacity; setBackGroundOpa starts it.
    connect(&m_opacityStore, &QTimer::timeout, this, &ConfigsLogic::storeOpacity);
}

// Defined here because deleting the HttpService behind its unique_ptr needs the complete type,
// which the header only declares.
ConfigsLogic::~ConfigsLogic() = default;

void ConfigsLogic::onInit()
{
    // With this as the context, the call is dropped when the controller goes before the delay
    // ends.
    QTimer::singleShot(kListsDelayMs, this, [this] {
        getQRCodes();
        getFriendsLogo();
    });
}

void ConfigsLogic::storeSetting(const QString &name, const StoreValue &value)
{
    QPointer<ConfigsLogic> self(this);
    // A failed load is reported even when the controller has gone. A setting that is not stored is
    // left alone, not created.
    m_configs.loadConfig(name, [self, value](Result<ConfigServiceLogic::Ptr> stored) {
        if (!stored)
            return ErrorHook::report(stored.error());
        if (!self || !stored.value())
            return;
        // A copy, so the setting keeps its stored value when the write fails.
        auto changed = std::make_shared<ConfigItem>(*stored.value());
        changed->value = value;
        // Unlike updateConfig, saveConfig runs no merge and does not reload the settings list.
        self->m_configs.saveConfig(changed, SaveFailure::told());
    });
}

// With a path and an opacity of 0, the opacity goes to 80; an empty path leaves it as it is.
void ConfigsLogic::setBackGroundImage(const QString &path)
{
    storeSetting(kImageSetting, path);
    m_backGroundImg.set(path);
    // A new picture behind an opaque page would not be seen.
    if (!path.isEmpty() && m_backGroundOpa.value() == 0)
        setBackGroundOpa(kPictureOpacity);
}

void ConfigsLogic::setBackGroundOpa(int percent)
{
    m_backGroundOpa.set(percent);
    m_colors.updateBackgroundOpacityPercent(percent);
    // A running timer is not started again, so a long drag still reaches the store. Moves at 0,
    // 100 and 200 ms give one write at about 250 ms with the value of the last; a move at 300 ms
    // starts the next wait.
    if (!m_opacityStore.isActive())
        m_opacityStore.start();
}

void ConfigsLogic::storeOpacity()
{
    // The value is read when the timer fires, not when it was started. The cast keeps it a whole
    // number, like the table's default.
    storeSetting(kOpacitySetting, qint64(m_backGroundOpa.value()));
}

void ConfigsLogic::getQRCodes()
{
    QPointer<ConfigsLogic> self(this);
    UserApi::getGroupQrcode([self](std::optional<ApiEnvelope> reply) {
        if (self)
            assignListOf(reply, self->state.qrCodes);
    });
}

void ConfigsLogic::getFriendsLogo()
{
    QPointer<ConfigsLogic> self(this);
    UserApi::getFriendsLogo([self](std::optional<ApiEnvelope> reply) {
        if (self)
            assignListOf(reply, self->state.friends);
    });
}

void ConfigsLogic::warnManual(bool manual, const QString &text)
{
    if (manual)
        Toast::show(QString::fromUtf16(kCheckFailedTitle), text, Toast::Kind::Warning);
}

void ConfigsLogic::checkUpdate(bool manual)
{
    QPointer<ConfigsLogic> self(this);
    ConfigApi::getNewVersion(0, [self, manual](std::optional<ApiEnvelope> reply) {
        if (!self || !reply || !reply->success())
            return;
        const std::optional<VersionReply> release = VersionReply::from(*reply);
        if (!release)
            return;
        // With kVersionNumber at 19, release 19 or lower counts as up to date and 20 goes on to
        // the download.
        if (release->versNum <= kVersionNumber) {
            if (manual)
                Toast::show(QString::fromUtf16(kCheckedTitle), QString::fromUtf16(kUpToDateText), Toast::Kind::Success);
            return;
        }
        self->offerNewer(*release, manual);
    });
}

void ConfigsLogic::offerNewer(const VersionReply &release, bool manual)
{
    const ActiveStatusServiceLogic::Ptr status = Locator::getOrPut<ActiveStatusServiceLogic>().state.activeStatus.value();
    // No status or no skipped version counts as 0, which cannot match, as only releases above
    // kVersionNumber come here.
    const qint64 skipped = status ? status->skipVersion.value_or(0) : 0;
    // Only the exact release is skipped: with 20 skipped, 21 is still offered.
    if (release.versNum == skipped)
        return;
    QPointer<ConfigsLogic> self(this);
    // The error callback needs no controller, since warnManual is static; the one for the finished
    // file does, so it checks self first.
    downloadFile(
        release.downUrl,
        [manual](const QString &error) {
            qWarning().noquote() << QString::fromUtf16(kDownloadFailedPrint) + error;
            warnManual(manual, QString::fromUtf16(kDownloadFailedText));
        },
        {},
        [self, release, manual](const QString &path) {
            if (self)
                self->verifyAndOffer(path, release, manual);
        });
}

void ConfigsLogic::verify(const QString &path, std::function<void(SignatureVerifier::Outcome)> checked)
{
    // The work holds its own copies of the verifier pointer and the path, so it reads no member
    // from the other thread.
    OffThread::run<SignatureVerifier::Outcome>(
        this, [verifier = m_verifier, path] { return verifier->verify(path); }, std::move(checked));
}

void ConfigsLogic::verifyAndOffer(const QString &path, const VersionReply &release, bool manual)
{
    verify(path, [this, path, release, manual](const SignatureVerifier::Outcome &checked) {
        // Any verdict but Valid stops the release before it is offered. The reason goes to the
        // log, while the user sees a fixed text, and only after a manual check.
        if (checked.verdict != SignatureVerifier::Verdict::Valid) {
            qWarning().noquote() << QString::fromUtf16(kDownloadFailedPrint) + checked.reason;
            return warnManual(manual, QString::fromUtf16(kUnverifiedText));
        }
        // The wiring may leave the offer empty, and calling an empty std::function throws.
        if (m_offer)
            m_offer(path, release.versNum, release.note);
    });
}

void ConfigsLogic::downloadFile(const QString &url, std::function<void(const QString &error)> onError,
                                std::function<void(qint64 received, qint64 total)> onProgress,
                                std::function<void(const QString &path)> onDone)
{
    m_installers.fetch(QUrl(url), {std::move(onError), std::move(onProgress), std::move(onDone)});
}

// The file may have changed since it was offered; it is checked again right before it runs.
void ConfigsLogic::install(const QString &path)
{
    verify(path, [path](const SignatureVerifier::Outcome &checked) {
        // A failed check ends in the log, and nothing is started.
        if (checked.verdict != SignatureVerifier::Verdict::Valid) {
            qWarning().noquote() << QStringLiteral("Error: ") + checked.reason;
            return;
        }
        ExternalOpen::startExternalApp(path);
    });
}
