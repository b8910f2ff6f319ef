/*
 * Puts a prefix before the reason; only a refused login reads as an authentication failure, other
 * kinds as a failed connection.
 */
#include "core/ssh/ssh_failure.h"

namespace {

const QString kConnectionFailed = QStringLiteral("Connection Failed: ");
const QString kAuthenticationFailed = QStringLiteral("Authentication Failed: ");

} // namespace

QString SshFailure::terminalText() const
{
    const QString &prefix = m_kind == Kind::Authentication ? kAuthenticationFailed : kConnectionFailed;
    return prefix + m_reason;
}
