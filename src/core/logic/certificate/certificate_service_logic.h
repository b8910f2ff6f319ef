#pragma once

#include "core/logic/certificate/certificate_state.h"
#include "core/logic/repository/record_box.h"
#include "core/logic/repository/row_keys.h"
#include "core/model/certificate_model.h"

#include <QString>

#include <memory>

// The repository of the private keys (collection "certificates", keyed by id).
class CertificateServiceLogic
{
public:
    static constexpr char collectionName[] = "certificates";
    using Ptr = std::shared_ptr<CertificateModel>;
    using Done = StoreBox::Done;

    CertificateServiceLogic();

    void onInit();

    // Stores, reloads, starts the backup check.
    void addCertificate(Ptr certificate, Done done = {});
    // Raises the given record's version by 1, listed or not; stores, reloads, starts the check.
    void updateCertificate(Ptr certificate, Done done = {});
    // A restored backup's keys in one write: a stored id is updated as by updateCertificate,
    // the others are added.
    void mergeCertificates(const QList<Ptr> &certificates, Done done);
    // Removes the key and compacts the collection, so the key's bytes leave the disk. Hosts
    // that name it are not changed.
    void deleteCertificate(const QString &id, Done done = {});
    Ptr getCertificateById(const QString &id) const;

    CertificateState &state;
    // One fresh key per row of certificates.
    RowKeys rowKeys;

private:
    void initBox();
    void reload();

    RecordBox<CertificateModel> m_box;
};
