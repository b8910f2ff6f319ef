#pragma once

#include "session_charset.h"

#include <QObject>

class DataWrittenSink;
class SshConnection;
class TermModel;

// The shell of a session in any encoding but the UTF-8 road, joined to its terminal through the codec:
// output and error output decoded as streams into the session's output pipeline, each piece of text
// announced as [session id, text]; typed text encoded, and not sent at all when the code page cannot
// hold it.
class CodePageShellWiring : public QObject
{
    Q_OBJECT

public:
    CodePageShellWiring(TermModel &model, SshConnection &client, const QString &encoding, DataWrittenSink &dataWritten);
    ~CodePageShellWiring() override;

    void onOutput(const QByteArray &chunk);

private:
    void send(QByteArrayView typed);

    TermModel &m_model;
    SshConnection &m_client;
    SessionCharset m_charset;
};
