#pragma once

#include "base/result.h"
#include "support/fake_online_service.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

// The online service of a picture, a fake one on loopback: 45 shared commands in three categories, an
// assistant that streams a Markdown answer with a list, a code block and Chinese text, and the account
// "alice" with three of her backups, signed in once the application runs.
class OnlineSample
{
public:
    static constexpr QLatin1StringView kCloudDialog{"cloud"};
    static constexpr QLatin1StringView kAccountDialog{"account"};
    static constexpr QLatin1StringView kSyncDialog{"sync"};

    OnlineSample();

    QUrl baseUrl() const { return m_service.baseUrl(); }
    Status signIn();
    // Opens the restore dialog ("cloud"), the account card ("account"), or starts "同步" without
    // a backup password, which asks for one ("sync").
    static Status openDialog(const QString &which);

private:
    void addMarket();
    void addAccount();

    FakeOnlineService m_service;
    QJsonObject m_account;
};
