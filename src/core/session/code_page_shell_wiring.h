#pragma once

#include "session_charset.h"

#include <QObject>

#include <memory>

class DataWrittenSink;
class SshConnection;
class TermModel;

// The shell of a session in any encoding but the UTF-8 road, joined to its terminal through the codec:
// output and error output decoded as streams, written into the terminal alike and announced as
// [session id, text]; typed text
// encoded, and not sent at all when the code page cannot hold it.
class CodePageShellWiring : public QObject
{
    Q_OBJECT

public:
    CodePageShellWiring(TermModel &model, SshConnection &client, const QString &encoding, DataWrittenSink &dataWritten);
    ~CodePageShellWiring() override;

    void onOutput(const QByteArray &chunk);
    void onErrorOutput(const QByteArray &chunk);

private:
    void decodeAndWrite(StreamDecoder &decoder, const QByteArray &chunk);
    void customWrite(const QString &text);
    void send(QByteArrayView typed);

    TermModel &m_model;
    SshConnection &m_client;
    DataWrittenSink &m_dataWritten;
    SessionCharset m_charset;
    std::unique_ptr<StreamDecoder> m_output;
    // Error output keeps its own half-received characters.
    std::unique_ptr<StreamDecoder> m_errors;
};
