#pragma once

#include "core/model/command_model.h"

#include <memory>

class QWidget;

// "分享命令市场": the sign-in check, the question, then the category dialog that shares.
class CommandShareFlow
{
public:
    static constexpr char kFailedTitle[] = "分享失败";
    static constexpr char kSignInText[] = "你还未登录，请登录之后分享命令";

    static void start(QWidget *parent, const std::shared_ptr<CommandModel> &command);
};
