#pragma once

#include "view/desktop/hosts/add_tabs/record_tab.h"
#include "view/desktop/hosts/certificate_content_state.h"

class CertificateDialog;

// The host editor's tab "证书管理": the stored private keys, added, edited and deleted at once,
// whether or not the host is saved.
class CertificateContent : public RecordTab
{
public:
    static constexpr char kTitle[] = "证书管理";
    static constexpr char kLengthLine[] = "证书长度: %1";

    explicit CertificateContent(QWidget *parent = nullptr);

    CertificateDialog *showAddCertificateDialog();
    CertificateDialog *showEditCertificateDialog(const CertificateContentState::Ptr &key);

private:
    void rebuild();
    QWidget *rowFor(const CertificateContentState::Ptr &key);
    void showDialog(CertificateDialog *dialog);

    CertificateContentState m_state;
};
