#pragma once

#include "base/result.h"

#include <libssh/libssh.h>

#include <memory>
#include <optional>

struct SshKeyDeleter
{
    void operator()(ssh_key key) const { ssh_key_free(key); }
};

// A private key as the host record stores it: pasted text, maybe with CRLF line ends and blanks around it.
class SshKeyText
{
public:
    static Result<std::shared_ptr<ssh_key_struct>> parse(const QString &text, const std::optional<QString> &passphrase);
    static QString normalized(const QString &text);
};
