#pragma once

#include "view/look/icon_button.h"

// The round button floating over the table while hosts are ticked.
class BatchConnectButton : public IconButton
{
    Q_OBJECT
public:
    static constexpr char kToolTip[] = "批量连接";
    static constexpr int kDiameter = 52;

    explicit BatchConnectButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
