#pragma once

#include "core/http/cloud_sync.h"

// The backup's password prompt on screen: the notice "重要提示" with "我已知晓", then the
// set-password dialog; the answer comes once that one is closed.
class SyncPasswordPrompt
{
public:
    static constexpr char kNoticeText[] =
        "云同步开启之前需设置同步密码:\n1.该密码仅保存在本地\n2.该密码用于加密您的主机数据，您的主机数据加密后才会同步云端\n"
        "3.该密码请勿忘记，是您解密主机数据的唯一依据，丢失无法找回\n"
        "4.主机数据通过多种加密算法进行加密，没有同步密码任何人无法获取您的主机数据\n5.如您之前使用过云同步，请输入之前的云同步密码";
    static constexpr char kUnderstood[] = "我已知晓";

    static void ask(std::function<void(CloudSync::PasswordEntry)> answer);
};
