#pragma once

#include "view/desktop/hosts/add_tabs/form_dialog_frame.h"
#include "view/desktop/hosts/certificate_content_state.h"

class QLineEdit;
class QPlainTextEdit;

// The add or edit dialog of a private key: its name, the pasted key text and its passphrase.
class CertificateDialog : public FormDialogFrame
{
    Q_OBJECT
public:
    static constexpr char kAddTitle[] = "添加证书";
    static constexpr char kEditTitle[] = "编辑证书";
    static constexpr char kNameLabel[] = "证书名称";
    static constexpr char kKeyLabel[] = "私钥内容";
    static constexpr char kOptionalPasswordLabel[] = "私钥密码(可选)";
    static constexpr char kPasswordLabel[] = "私钥密码";
    static constexpr char kUnreadableText[] = "已保存的私钥或私钥密码无法在本机读取（数据保护密钥丢失或已被替换），不填写则原样保留";
    static constexpr int kKeyLines = 8;
    static constexpr double kWindowShare = 0.5;

    enum class Mode { Add, Edit };

    // `unreadable`: the stored key text or passphrase cannot be read here, which the dialog says.
    CertificateDialog(Mode mode, const CertificateContentState::Fields &fields, bool unreadable = false,
                      QWidget *parent = nullptr);

    CertificateContentState::Fields fields() const;
    QLineEdit *nameField() const { return m_name; }
    QPlainTextEdit *keyField() const { return m_key; }
    QLineEdit *passwordField() const { return m_password; }

private:
    QLineEdit *m_name;
    QPlainTextEdit *m_key;
    QLineEdit *m_password;
};
