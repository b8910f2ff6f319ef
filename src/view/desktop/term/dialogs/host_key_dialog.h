#pragma once

#include "core/ssh/host_key_question.h"
#include "view/desktop/term/dialogs/question_dialog.h"

#include <QStringView>

#include <functional>

// Shows a server met for the first time, its key type and SHA-256 fingerprint, and asks the
// user to accept or refuse the key. Closing the dialog refuses it.
class HostKeyDialog : public QuestionDialog
{
    Q_OBJECT
public:
    static constexpr QStringView kTitle = u"验证主机密钥";
    static constexpr QStringView kExplanation = u"首次连接到 %1，尚未记住该服务器的主机密钥。"
                                                  u"请与服务器管理员核对下面的指纹，一致时再接受。";
    static constexpr QStringView kKeyTypeLabel = u"密钥类型";
    static constexpr QStringView kFingerprintLabel = u"SHA-256 指纹";
    static constexpr QStringView kRememberNote = u"接受后将记住此密钥，以后每次连接都会核对。";
    static constexpr QStringView kRefuseText = u"拒绝";
    static constexpr QStringView kAcceptText = u"接受";

    using Answered = std::function<void(bool accepted)>;

    // `answered` is called once, when the dialog closes.
    HostKeyDialog(const HostKeyQuestion &question, Answered answered, QWidget *parent = nullptr);

    // "address:port", an IPv6 address in brackets.
    static QString serverText(const HostKeyQuestion &question);

private:
    void addDetails(const HostKeyQuestion &question);
};
