#pragma once

#include "view/desktop/market/market_dialog.h"

// "下载命令": asks before a shared command becomes a local one, with the link to the agreement.
class CommandDownloadDialog : public MarketDialog
{
    Q_OBJECT
public:
    static constexpr QStringView kTitle{u"下载命令"};
    static constexpr QStringView kText{u"确定要下载该命令吗？"};
    static constexpr QStringView kAgreementLink{u"请务必阅读命令下载协议（下载即同意）"};
    static constexpr int kWidth = 420;

    explicit CommandDownloadDialog(QWidget *parent);
};
