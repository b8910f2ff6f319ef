#pragma once

#include "core/common/observable.h"
#include "core/logic/configs/configs_state.h"
#include "core/logic/configs/installer_download.h"
#include "core/storage/store_value.h"
#include "platform/signature_verifier.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class ConfigServiceLogic;
class HttpService;
class ThemeColorController;
struct VersionReply;

// The settings page's controller: the window background and its transparency, the community
// and partner lists, and the update check with its installer download. One per application,
// in the locator.
class ConfigsLogic : public QObject
{
    Q_OBJECT

public:
    // This build; a release with a larger number is newer.
    static constexpr qint64 kVersionNumber = 19;
    static constexpr int kListsDelayMs = 3000;
    // Slider moves reach the store at most this often; the last one always does.
    static constexpr int kOpacityStoreMs = 250;
    static constexpr int kPictureOpacity = 80;

    static constexpr char16_t kCheckedTitle[] = u"检查更新成功";
    static constexpr char16_t kUpToDateText[] = u"当前已是最新版本";
    static constexpr char16_t kCheckFailedTitle[] = u"检查更新失败";
    static constexpr char16_t kDownloadFailedText[] = u"因网络原因下载新版本失败，请稍后重试";
    static constexpr char16_t kUnverifiedText[] = u"新版本安装包的签名未通过校验，已停止更新";
    static constexpr char16_t kDownloadFailedPrint[] = u"下载失败: ";

    // Shows the installer at `path` of release `version` with its notes.
    using Offer = std::function<void(const QString &path, qint64 version, const QString &note)>;

    struct Wiring
    {
        Observable<QString> &backGroundImg;
        Observable<int> &backGroundOpa;
        ThemeColorController &colors;
        Offer offer;
        std::unique_ptr<SignatureVerifier> verifier = SignatureVerifier::forPlatform();
        QStringList installerSchemes{QStringLiteral("https")};
        int installerStallMs = InstallerDownload::kStallLimitMs;
    };

    explicit ConfigsLogic(Wiring wiring);
    ~ConfigsLogic() override;

    // Asks for the two lists once, a while after the start.
    void onInit();

    ConfigsState state;

    void setBackGroundImage(const QString &path);
    void setBackGroundOpa(int percent);
    void getQRCodes();
    void getFriendsLogo();

    // Only a manual check tells the user what it found.
    void checkUpdate(bool manual);
    void downloadFile(const QString &url, std::function<void(const QString &error)> onError,
                      std::function<void(qint64 received, qint64 total)> onProgress,
                      std::function<void(const QString &path)> onDone);
    // Checks the installer's signature once more and starts it; the application keeps running.
    void install(const QString &path);

    InstallerDownload &installers() { return m_installers; }

private:
    void offerNewer(const VersionReply &release, bool manual);
    void verifyAndOffer(const QString &path, const VersionReply &release, bool manual);
    // Checks the signature on the thread pool: it reads and hashes the whole file.
    void verify(const QString &path, std::function<void(SignatureVerifier::Outcome)> checked);
    void storeOpacity();
    void storeSetting(const QString &name, const StoreValue &value);
    static void warnManual(bool manual, const QString &text);

    ConfigServiceLogic &m_configs;
    Observable<QString> &m_backGroundImg;
    Observable<int> &m_backGroundOpa;
    ThemeColorController &m_colors;
    Offer m_offer;
    // Shared with the checks still running when the controller goes.
    std::shared_ptr<const SignatureVerifier> m_verifier;
    std::unique_ptr<HttpService> m_installerService;
    InstallerDownload m_installers;
    QTimer m_opacityStore;
};
