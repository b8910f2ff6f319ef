#pragma once

#include <QString>

// One word or operator of a shell command line, as ShellWords reads it.
struct ShellToken
{
    bool isOperator = false;
    // An operator that starts a new command (";", "&&", "||", "|", "&").
    bool separates = false;
    // The word with its quotes and escapes removed, or the operator.
    QString text;
    // The shell would substitute or glob something in the word.
    bool expands = false;
    // The word begins with an unquoted "~".
    bool tilde = false;
};
