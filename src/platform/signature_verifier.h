#pragma once

#include <QString>

#include <memory>

// Checks the code signature of a downloaded installer: valid only when the signature holds
// over the file and names the expected publisher. When the check itself cannot be made (no
// trusted roots to check against) the answer is that it cannot verify, never that the file is
// valid.
class SignatureVerifier
{
public:
    enum class Verdict { Valid, Invalid, CannotVerify };

    struct Outcome
    {
        Verdict verdict = Verdict::CannotVerify;
        // Why the file is not valid; empty for a valid one.
        QString reason;
    };

    // The publisher name the application's installers are signed by.
    static constexpr QLatin1StringView kPublisher{"Ovrant"};

    virtual ~SignatureVerifier() = default;
    virtual Outcome verify(const QString &path) const = 0;

    // The check of this platform for installers of `publisher`.
    static std::unique_ptr<SignatureVerifier> forPlatform(const QString &publisher = QString(kPublisher));
};
