#pragma once

#include "core/model/certificate_model.h"

#include <QString>

#include <functional>
#include <memory>

class CertificateServiceLogic;

// The private-key tab's state. Keys are stored at once; no field is required.
class CertificateContentState
{
public:
    using Ptr = std::shared_ptr<CertificateModel>;
    using Done = std::function<void(bool stored)>;

    CertificateContentState();

    // What the key dialogs' fields hold.
    struct Fields
    {
        QString name;
        QString privateKey;
        QString password;
    };

    // Drawn when the add dialog opens.
    static QString newId();
    // A store failure goes to the error hook and `done` gets false: the dialog stays open.
    void addCertificate(const QString &id, const Fields &fields, Done done);
    // Keeps the key's version: the repository raises it. A key text or passphrase that cannot be
    // read on this machine stays stored as it is while its field is left empty.
    void updateCertificate(const CertificateModel &key, const Fields &fields, Done done);
    void deleteCertificate(const QString &id);

private:
    // The record's stored field numbers of its two secrets.
    static constexpr int kKeyField = 3;
    static constexpr int kPassphraseField = 4;

    static void keepUnreadable(const CertificateModel &stored, CertificateModel &edited);
    static Ptr build(const QString &id, const Fields &fields, qint64 version);

    CertificateServiceLogic &m_certificateService;
};
