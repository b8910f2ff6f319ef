#pragma once

#include "base/result.h"

#include <QString>

// The local account that password and keyboard-interactive logins use. scripts/setup-test-env creates it
// (as root) from tests/support/test_account.env, the one place its name and password are written down.
class TestAccount
{
public:
    static QString name();
    static QString password();

    static QString currentUser();
    static bool runningAsRoot();
    static bool exists();

    // Those logins go through PAM, which only an sshd running as root can use, and need the account.
    static Status passwordLoginsAvailable();
};
