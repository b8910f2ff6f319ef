/*
 * Judges a file through one WINTRUST_DATA: the verify call fills its state handle, signerOutcome
 * reads the signer's certificate from that state, and the close call frees it. The certificate
 * belongs to the state, so its name is copied into the outcome or compared before the close.
 */
#include "platform/signature_verifier.h"

#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <vector>

namespace {

// WinVerifyTrust decides whether the Authenticode signature holds and chains to a trusted root;
// the signer's certificate must then carry the publisher's name.
class WinTrustSignatures : public SignatureVerifier
{
public:
    explicit WinTrustSignatures(QString publisher) : m_publisher(std::move(publisher)) {}

    Outcome verify(const QString &path) const override
    {
        // fileInfo keeps a bare pointer into this string, so it must outlive both WinVerifyTrust
        // calls.
        const std::wstring file = path.toStdWString();
        WINTRUST_FILE_INFO fileInfo{};
        fileInfo.cbStruct = sizeof(fileInfo);
        fileInfo.pcwszFilePath = file.c_str();
        WINTRUST_DATA data{};
        data.cbStruct = sizeof(data);
        data.dwUIChoice = WTD_UI_NONE;
        data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
        data.dwUnionChoice = WTD_CHOICE_FILE;
        data.pFile = &fileInfo;
        data.dwStateAction = WTD_STATEACTION_VERIFY;
        GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        const LONG trusted = WinVerifyTrust(nullptr, &action, &data);
        // The cast shows a negative LONG as its eight hex digits, such as 0x800b0100 for a file
        // without a signature.
        Outcome outcome = trusted == ERROR_SUCCESS ? signerOutcome(data.hWVTStateData)
                                                   : Outcome{Verdict::Invalid, QStringLiteral("signature not trusted (0x%1)").arg(quint32(trusted), 8, 16, QLatin1Char('0'))};
        // The state is closed after a failed check too, or its memory would leak.
        data.dwStateAction = WTD_STATEACTION_CLOSE;
        WinVerifyTrust(nullptr, &action, &data);
        return outcome;
    }

private:
    Outcome signerOutcome(HANDLE state) const
    {
        CRYPT_PROVIDER_DATA *provider = WTHelperProvDataFromStateData(state);
        // Signer 0 is the primary signer, and certificate 0 of its chain is the signer's own, not
        // an issuer's.
        CRYPT_PROVIDER_SGNR *signer = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
        CRYPT_PROVIDER_CERT *cert = signer ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
        if (!cert)
            return {Verdict::Invalid, QStringLiteral("no signer certificate")};
        // The first call only measures. The length includes the closing null, so it is 1 when
        // there is no name and the buffer still holds a valid string.
        const DWORD length = CertGetNameStringW(cert->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0);
        std::vector<wchar_t> name(length);
        CertGetNameStringW(cert->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(), length);
        const QString signerName = QString::fromWCharArray(name.data());
        // The whole name must match, including case.
        if (signerName != m_publisher)
            return {Verdict::Invalid, QStringLiteral("signed by %1").arg(signerName)};
        return {Verdict::Valid, {}};
    }

    QString m_publisher;
};

} // namespace

std::unique_ptr<SignatureVerifier> SignatureVerifier::forPlatform(const QString &publisher)
{
    return std::make_unique<WinTrustSignatures>(publisher);
}
