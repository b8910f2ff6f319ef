#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QStringList>

class TermModel;

// Reads the server shell's recent history once per start: the last 100 lines of the first history file
// that exists (bash, zsh, ash), without comments and blank lines, each command kept at its latest use.
// A failed read starts again at once, a few times at most and never once the client is closed.
class HistoryLoader
{
public:
    static constexpr int kMaxAttempts = 3;
    static const QString kCommand;

    explicit HistoryLoader(TermModel &model);

    // Answers at once; the history arrives later.
    void load();
    // A new connection: its reads get the whole retry budget again.
    void restart() { m_attempts = 0; }

    // The distinct commands of a history file's text, oldest first.
    static QStringList distinctCommands(const QString &text);

private:
    void onOutput(const Result<QByteArray> &output);
    void fail(const QString &error);

    TermModel &m_model;
    int m_attempts = 0;
};
