/*
 * Keeps a list of stored private keys on screen and lets the user add, edit and delete them
 * through dialogs. The list is drawn from the certificate service's observable, while changes go
 * the other way through m_state. No handler here touches the rows itself: they are built anew when
 * the observable reports a change. A dialog's input reaches m_state together with a callback that
 * closes the dialog or leaves it open.
 */
#include "view/desktop/hosts/add_tabs/certificate_content.h"

#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/certificate/certificate_state.h"
#include "view/look/icon_button.h"
#include "view/desktop/hosts/add_tabs/certificate_dialog.h"
#include "view/desktop/hosts/add_tabs/record_row.h"
#include "view/desktop/hosts/add_tabs/row_list.h"
#include "view/desktop/hosts/add_tabs/tab_title_row.h"

#include <QPushButton>

CertificateContent::CertificateContent(QWidget *parent)
    : RecordTab(tr(kTitle), parent)
{
    connect(titleRow()->addButton(), &IconButton::clicked, this, &CertificateContent::showAddCertificateDialog);
    // The first rebuild is called by hand below, because this connection reports later changes
    // only.
    connect(&Locator::getOrPut<CertificateServiceLogic>().state.certificates, &ObservableBase::changed, this,
            &CertificateContent::rebuild);
    rebuild();
}

void CertificateContent::rebuild()
{
    QList<QWidget *> rows;
    for (const CertificateContentState::Ptr &key : Locator::getOrPut<CertificateServiceLogic>().state.certificates.value())
        rows.append(rowFor(key));
    list()->setRows(rows);
}

QWidget *CertificateContent::rowFor(const CertificateContentState::Ptr &key)
{
    auto *row = new RecordRow(nullptr, key->name, {tr(kLengthLine).arg(key->length)});
    connect(row->editButton(), &IconButton::clicked, this, [this, key] { showEditCertificateDialog(key); });
    // Only the id is captured, since deleting needs nothing else from the record.
    connect(row->deleteButton(), &IconButton::clicked, this, [this, id = key->id] { m_state.deleteCertificate(id); });
    return row;
}

CertificateDialog *CertificateContent::showAddCertificateDialog()
{
    auto *dialog = new CertificateDialog(CertificateDialog::Mode::Add, {});
    // The id is made once, when the handler is connected, not at each click. A retry after a
    // failed write therefore stores under the same id.
    connect(dialog->confirmButton(), &QPushButton::clicked, this, [this, dialog, id = CertificateContentState::newId()] {
        m_state.addCertificate(id, dialog->fields(), dialog->closeWhenStored());
    });
    showDialog(dialog);
    return dialog;
}

CertificateDialog *CertificateContent::showEditCertificateDialog(const CertificateContentState::Ptr &key)
{
    // A key without a passphrase shows an empty password field.
    const CertificateContentState::Fields fields{key->name, key->privateKey, key->privateKeyPassword.value_or(QString())};
    auto *dialog = new CertificateDialog(CertificateDialog::Mode::Edit, fields, !key->unreadableSecrets.empty());
    connect(dialog->confirmButton(), &QPushButton::clicked, this, [this, dialog, key] {
        m_state.updateCertificate(*key, dialog->fields(), dialog->closeWhenStored());
    });
    showDialog(dialog);
    return dialog;
}

void CertificateContent::showDialog(CertificateDialog *dialog)
{
    // The width follows the top-level window at the time of opening: a window 1200 wide gives a
    // dialog of 600.
    dialog->showDialog(qRound(window()->width() * CertificateDialog::kWindowShare));
}
