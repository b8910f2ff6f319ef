/*
 * Stores certificates in a box and keeps the observable list in step by reloading it after each
 * successful write. Adding, updating and merging then run AutoSyncCloud, while deleting compacts
 * the box instead. Lookups by id read the loaded list and not the box, so they depend on the last
 * reload.
 */
#include "core/logic/certificate/certificate_service_logic.h"

#include "core/common/auto_sync_cloud.h"
#include "core/common/locator.h"
#include "core/logic/repository/first_by_key.h"

namespace {
const QString collection = QString::fromLatin1(CertificateServiceLogic::collectionName);
}

CertificateServiceLogic::CertificateServiceLogic() : state(Locator::put<CertificateState>()), m_box(collection) {}

void CertificateServiceLogic::onInit()
{
    initBox();
    rowKeys.follow(state.certificates);
}

void CertificateServiceLogic::initBox()
{
    m_box.openThen([this] { reload(); });
}

void CertificateServiceLogic::reload()
{
    state.certificates.assign(m_box.all());
}

void CertificateServiceLogic::addCertificate(Ptr certificate, Done done)
{
    // The key is copied first because the pointer is moved away in the same call that needs it.
    const QString key = certificate->id;
    m_box.put(key, std::move(certificate), [this] { reload(); AutoSyncCloud::run(); }, std::move(done));
}

void CertificateServiceLogic::updateCertificate(Ptr certificate, Done done)
{
    certificate->version += 1;
    addCertificate(std::move(certificate), std::move(done));
}

void CertificateServiceLogic::mergeCertificates(const QList<Ptr> &certificates, Done done)
{
    // Versions are raised before the write, while the list still tells which ids were there: a
    // listed id arriving with version 3 is stored with 4, a new id keeps 3.
    for (const Ptr &certificate : certificates) {
        if (getCertificateById(certificate->id))
            certificate->version += 1;
    }
    m_box.putAll(certificates, &CertificateModel::id, [this] { reload(); AutoSyncCloud::run(); }, std::move(done));
}

// A deleted key's frame stays in the file until compaction; the key must not.
void CertificateServiceLogic::deleteCertificate(const QString &id, Done done)
{
    m_box.remove(
        id, [this] { reload(); },
        [this, done](Status removed) {
            // Compaction runs only after a successful removal, and done is called once: with the
            // removal's failure or with the outcome of compact().
            if (!removed)
                return ErrorHook::deliver(done, removed);
            m_box.compact(done);
        });
}

CertificateServiceLogic::Ptr CertificateServiceLogic::getCertificateById(const QString &id) const
{
    return firstByKey(state.certificates.value(), &CertificateModel::id, id);
}
