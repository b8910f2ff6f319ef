#pragma once

#include "base/result.h"
#include "core/common/sync_encryption.h"
#include "core/logic/user/sync_bundle.h"

#include <QObject>
#include <QString>

#include <functional>

class HttpService;
class SyncBundleRecords;

// The encrypted cloud backup: the backup password, the upload of the eight collections to
// "/synV2" and the restore of one stored backup. A refused upload or restore is reported to
// the user and to the caller; a restore is read and checked whole before its first write.
// Automatic uploads run one at a time with at most one waiting, and none starts while a
// restore writes: the changes it makes are backed up once it is over. UI thread.
class CloudSync : public QObject
{
    Q_OBJECT

public:
    struct PasswordEntry
    {
        QString password;
        QString repeated;
    };
    // Shows the notice and then the set-password dialog, and answers with the two texts
    // (both empty on "取消").
    using PasswordPrompt = std::function<void(std::function<void(PasswordEntry)> answer)>;
    using Finished = std::function<void(Status)>;

    static constexpr char kNotSignedInTitle[] = "无法同步";
    static constexpr char kNotSignedInText[] = "未登录，请先选择登录";
    static constexpr char kHintTitle[] = "提示";
    static constexpr char kEmptyInput[] = "输入不能为空";
    static constexpr char kMismatch[] = "两次密码输入不一致";
    static constexpr char kSyncingTitle[] = "同步中";
    static constexpr char kSyncingText[] = "数据同步中，请稍等";
    static constexpr char kSyncedTitle[] = "同步完成";
    static constexpr char kSyncedText[] = "全部数据已同步完成";
    static constexpr char kDecryptTitle[] = "同步失败";
    static constexpr char kDecryptText[] = "信息解密失败，请检查同步密码是否正确";
    static constexpr char kDamagedText[] = "云端备份数据不完整或已损坏，无法恢复";
    static constexpr char kErrorTitle[] = "Error";
    static constexpr char kUploadFailed[] = "Failed to sync data to server";
    static constexpr char kRestoreFailed[] = "Failed to sync data from server";
    static constexpr char kSuccessTitle[] = "Success";
    static constexpr char kRestored[] = "同步成功";

    explicit CloudSync(HttpService &http, BackupEnvelope::KdfParams params = {});

    // Without a prompt every request for a new password counts as cancelled.
    void setPasswordPrompt(PasswordPrompt prompt);

    // The password to use, or the empty text when there is none (not signed in, input refused).
    void checkSynPwd(std::function<void(QString password)> done);
    // One upload between its two toasts. Stopping for want of a password is no failure.
    void autoSync(Finished done);
    // Ok only when the service took the backup.
    void syncToServer(const QString &password, Finished done);
    void syncFromServer(const QString &id, Finished done = {});
    // The upload that AutoSyncCloud starts: runs now, or once the running upload or restore is over.
    void requestUpload();

    // No upload running or waiting, and no restore writing.
    bool isIdle() const { return !m_uploading && !m_uploadPending && m_merging == 0; }

private:
    void askPassword(std::function<void(QString)> done);
    void upload(const QString &content, const SyncBundle::Counts &counts, Finished done);
    void restoreWith(const QString &password, const QString &id, Finished done);
    void mergeRecords(SyncBundleRecords records, Finished done);
    void startPendingUpload();
    static void uploadFailed(const QString &error, const Finished &done);
    // The detail, when given, is shown below the failure notice.
    static void restoreFailed(const QString &error, const Finished &done, const QString &detail = {});

    HttpService &m_http;
    SyncEncryption m_encryption;
    PasswordPrompt m_prompt;
    bool m_uploading = false;
    bool m_uploadPending = false;
    int m_merging = 0;
};
