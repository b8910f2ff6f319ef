/*
 * Turns the key dialogs' fields into certificate records and hands them to the certificate
 * service. Adding and updating share build, which makes a fresh record from the fields alone; an
 * update then runs keepUnreadable over it to carry across secrets the fields could not show. The
 * caller's callback is wrapped by SaveFailure before it goes on.
 */
#include "view/desktop/hosts/certificate_content_state.h"

#include "core/common/locator.h"
#include "core/logic/repository/save_failure.h"
#include "core/logic/certificate/certificate_service_logic.h"

#include <QUuid>

CertificateContentState::CertificateContentState()
    : m_certificateService(Locator::getOrPut<CertificateServiceLogic>())
{
}

QString CertificateContentState::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

CertificateContentState::Ptr CertificateContentState::build(const QString &id, const Fields &fields, qint64 version)
{
    auto key = std::make_shared<CertificateModel>();
    key->id = id;
    key->name = fields.name;
    key->privateKey = fields.privateKey;
    key->length = fields.privateKey.size();
    // An empty field leaves the passphrase unset instead of storing an empty text; keepUnreadable
    // tells by this that none was typed.
    if (!fields.password.isEmpty())
        key->privateKeyPassword = fields.password;
    key->version = version;
    return key;
}

void CertificateContentState::addCertificate(const QString &id, const Fields &fields, Done done)
{
    m_certificateService.addCertificate(build(id, fields, 1), SaveFailure::toldThen(std::move(done)));
}

void CertificateContentState::updateCertificate(const CertificateModel &key, const Fields &fields, Done done)
{
    const Ptr edited = build(key.id, fields, key.version);
    keepUnreadable(key, *edited);
    m_certificateService.updateCertificate(edited, SaveFailure::toldThen(std::move(done)));
}

// A passphrase belongs to its key, so a newly pasted key does not keep an old unreadable one.
void CertificateContentState::keepUnreadable(const CertificateModel &stored, CertificateModel &edited)
{
    if (!edited.privateKey.isEmpty())
        return;
    const auto key = stored.unreadableSecrets.find(kKeyField);
    if (key != stored.unreadableSecrets.end()) {
        edited.unreadableSecrets.insert(*key);
        // build measured the empty field as 0, so the stored length comes back along with the key
        // it describes.
        edited.length = stored.length;
    }
    const auto passphrase = stored.unreadableSecrets.find(kPassphraseField);
    // A typed passphrase replaces the unreadable one even while the unreadable key stays.
    if (passphrase != stored.unreadableSecrets.end() && !edited.privateKeyPassword)
        edited.unreadableSecrets.insert(*passphrase);
}

void CertificateContentState::deleteCertificate(const QString &id)
{
    m_certificateService.deleteCertificate(id, SaveFailure::told());
}
