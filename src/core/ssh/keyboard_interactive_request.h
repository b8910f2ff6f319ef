#pragma once

#include <QList>
#include <QString>

// One round of keyboard-interactive authentication, as the server sent it.
struct KeyboardInteractiveRequest
{
    struct Prompt
    {
        QString text;
        bool echo = false;
    };

    QString name;
    QString instruction;
    QList<Prompt> prompts;
};
