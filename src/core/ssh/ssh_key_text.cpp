/*
 * Turns pasted private key text into a libssh key, with surrounding blanks and CRLF line ends
 * cleaned up first; a failed import comes back as one fixed error text.
 */
#include "core/ssh/ssh_key_text.h"

namespace {

const QString kUnreadableKey = QStringLiteral("the private key could not be read (not a key, or a wrong passphrase)");

} // namespace

QString SshKeyText::normalized(const QString &text)
{
    QString key = text.trimmed();
    key.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return key;
}

Result<std::shared_ptr<ssh_key_struct>> SshKeyText::parse(const QString &text, const std::optional<QString> &passphrase)
{
    const QByteArray key = normalized(text).toUtf8();
    const QByteArray secret = passphrase ? passphrase->trimmed().toUtf8() : QByteArray();
    ssh_key parsed = nullptr;
    // There is no passphrase callback, so an encrypted key without a stored passphrase fails here
    // instead of asking for one.
    const int code = ssh_pki_import_privkey_base64(key.constData(), passphrase ? secret.constData() : nullptr, nullptr,
                                                   nullptr, &parsed);
    if (code != SSH_OK || !parsed)
        return Result<std::shared_ptr<ssh_key_struct>>::failure(kUnreadableKey);
    return std::shared_ptr<ssh_key_struct>(parsed, SshKeyDeleter());
}
