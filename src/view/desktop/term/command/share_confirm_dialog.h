#pragma once

#include "view/desktop/term/dialogs/question_dialog.h"

// "确认": whether a command goes to the command market.
class ShareConfirmDialog : public QuestionDialog
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "确认";
    static constexpr char kText[] = "确定要将该命令分享到命令市场吗？";

    explicit ShareConfirmDialog(QWidget *parent);
};
