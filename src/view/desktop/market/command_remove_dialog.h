#pragma once

#include "view/desktop/market/market_dialog.h"

// "确认": whether one's own shared command leaves the market.
class CommandRemoveDialog : public MarketDialog
{
    Q_OBJECT
public:
    static constexpr QStringView kTitle{u"确认"};
    static constexpr QStringView kText{u"确定要从命令市场中删除分享的命令吗？"};
    static constexpr int kWidth = 420;

    explicit CommandRemoveDialog(QWidget *parent);
};
