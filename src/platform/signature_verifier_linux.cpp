#include "platform/signature_verifier.h"

namespace {

// Authenticode installers are checked by Windows itself; here nothing can vouch for one.
class UncheckedSignatures : public SignatureVerifier
{
public:
    Outcome verify(const QString &) const override
    {
        return {Verdict::CannotVerify, QStringLiteral("installer signatures can only be checked on Windows")};
    }
};

} // namespace

std::unique_ptr<SignatureVerifier> SignatureVerifier::forPlatform(const QString &)
{
    return std::make_unique<UncheckedSignatures>();
}
