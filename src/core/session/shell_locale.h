#pragma once

#include "core/ssh/shell_environment.h"

#include <QProcessEnvironment>

// The locale a remote shell is asked to run in. Its line editor counts columns by it: in the POSIX
// locale every byte of a Chinese character is a column, so it wraps a long line in the middle of one
// and moves the cursor to where the terminal has drawn nothing. OpenSSH's client sends LANG and every
// LC_* variable of its own environment; so do we, leaving out those whose codeset the session does not
// decode. Without any left (as on Windows), a session that speaks UTF-8 asks for C.UTF-8. Servers accept
// only what their configuration lets in.
ShellEnvironment shellLocale(const QProcessEnvironment &ours, bool speaksUtf8);
