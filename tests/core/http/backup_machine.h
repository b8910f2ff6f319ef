#pragma once

#include "base/result.h"
#include "core/common/toast.h"
#include "core/http/cloud_sync.h"
#include "core/http/http_service.h"
#include "core/storage/store_engine.h"
#include "platform/data_protection.h"
#include "support/temp_data_folder.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace backup_test {

// Runs the event loop until `ready` holds, or a generous deadline passes.
bool waitUntil(const std::function<bool()> &ready, int timeoutMs = 60000);

// One installation: its own data folder, protection key and store, the services as at
// start-up on the fake's URL, the notices it shows, and a password prompt the test answers.
// One lives at a time (the data folder takes over HOME and the working folder).
class BackupMachine
{
public:
    struct Notice
    {
        QString title;
        QString message;
    };

    // The services it starts with, on the service's URL.
    using Services = std::function<HttpService &(const QUrl &)>;

    // By default with the services the core alone registers, on the real file system.
    explicit BackupMachine(const QUrl &serviceUrl, const Services &registerServices = {},
                           std::unique_ptr<StoreFileBackend> files = nullptr);
    ~BackupMachine();

    CloudSync &cloud();
    // Stores the account as the signed-in one.
    void signIn(const QJsonObject &account);
    void setSyncTime(qint64 value);
    // What the password prompt answers; it counts how often it was asked.
    CloudSync::PasswordEntry answer{QStringLiteral("backup-pw"), QStringLiteral("backup-pw")};
    int prompts = 0;

    Status upload();
    Status restore(const QString &id);
    // The eight collections as the repositories list them, as JSON objects by key.
    QJsonObject collections() const;
    QString storedBackupPassword();

    QList<Notice> toasts;
    QList<Notice> snackbars;
    QStringList hookErrors;

private:
    Status run(const std::function<void(CloudSync::Finished)> &start);

    TempDataFolder m_folder;
    DataProtection m_protection;
    StoreEngine m_engine;
};

}
