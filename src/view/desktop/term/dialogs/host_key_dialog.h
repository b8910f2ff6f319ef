#pragma once

#include "core/ssh/host_key_question.h"
#include "view/desktop/term/dialogs/question_dialog.h"

#include <QStringView>

#include <functional>

// Shows a server whose key is not trusted yet, its key type and SHA-256 fingerprint, and asks the
// user to accept or refuse the key. A changed key is a red warning with the fingerprints accepted
// before and the file they are kept in. Closing the dialog refuses the key.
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

    static constexpr QStringView kChangedTitle = u"警告：主机密钥已变更";
    static constexpr QStringView kChangedExplanation = u"%1 的主机密钥与先前接受的不同。可能有人正在冒充该服务器"
                                                         u"窃听连接，也可能是服务器更换了密钥。"
                                                         u"请先与服务器管理员核对新指纹，无法确认时请拒绝。";
    static constexpr QStringView kPreviousLabel = u"原 SHA-256 指纹";
    static constexpr QStringView kNewLabel = u"新 SHA-256 指纹";
    static constexpr QStringView kFileLabel = u"密钥记录文件";
    static constexpr QStringView kReplaceNote = u"替换后将删除原密钥，只信任新密钥。";
    static constexpr QStringView kReplaceText = u"替换密钥并连接";

    using Answered = std::function<void(bool accepted)>;

    // `answered` is called once, when the dialog closes.
    HostKeyDialog(const HostKeyQuestion &question, Answered answered, QWidget *parent = nullptr);

private:
    void addDetails(const HostKeyQuestion &question);
    void addChangedDetails(const HostKeyQuestion &question);
};
