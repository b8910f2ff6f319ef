#include "code_page_shell_wiring.h"

#include "data_written_sink.h"
#include "core/common/error_hook.h"
#include "core/model/term_model.h"
#include "core/ssh/ssh_connection.h"
#include "core/term/terminal_emulator.h"

CodePageShellWiring::CodePageShellWiring(TermModel &model, SshConnection &client, const QString &encoding,
                                         DataWrittenSink &dataWritten)
    : m_model(model), m_client(client), m_dataWritten(dataWritten), m_charset(encoding),
      m_output(m_charset.newDecoder()), m_errors(m_charset.newDecoder())
{
    connect(&client, &SshConnection::shellOutput, this, &CodePageShellWiring::onOutput);
    connect(&client, &SshConnection::shellErrorOutput, this, &CodePageShellWiring::onErrorOutput);
    model.terminal.setOutputCallback([this](QByteArrayView typed) { send(typed); });
}

CodePageShellWiring::~CodePageShellWiring()
{
    m_model.terminal.setOutputCallback({});
}

void CodePageShellWiring::onOutput(const QByteArray &chunk)
{
    decodeAndWrite(*m_output, chunk);
}

void CodePageShellWiring::onErrorOutput(const QByteArray &chunk)
{
    decodeAndWrite(*m_errors, chunk);
}

void CodePageShellWiring::decodeAndWrite(StreamDecoder &decoder, const QByteArray &chunk)
{
    const QString text = decoder.decode(chunk);
    if (!text.isEmpty())
        customWrite(text);
}

void CodePageShellWiring::customWrite(const QString &text)
{
    m_model.terminal.writeText(text);
    m_dataWritten.add({m_model.id, text});
}

void CodePageShellWiring::send(QByteArrayView typed)
{
    // The terminal hands over what the user typed as UTF-8; the shell wants it in its code page.
    const Result<QByteArray> bytes = m_charset.encode(QString::fromUtf8(typed));
    if (!bytes) {
        ErrorHook::report(bytes.error());
        return;
    }
    m_client.writeShell(bytes.value());
}
