/*
 * Ties a shell's byte streams to a session's terminal for as long as the object lives. The
 * constructor opens the output pipeline with two decoders, then connects the shell's signals and
 * the terminal's typed output; the destructor undoes the terminal and pipeline parts. Output flows
 * from the client through the pipeline, and typed text flows back through send.
 */
#include "code_page_shell_wiring.h"

#include "data_written_sink.h"
#include "term_output_pipeline.h"
#include "core/common/error_hook.h"
#include "core/model/term_model.h"
#include "core/ssh/ssh_connection.h"
#include "core/term/terminal_emulator.h"

CodePageShellWiring::CodePageShellWiring(TermModel &model, SshConnection &client, const QString &encoding,
                                         DataWrittenSink &dataWritten)
    : m_model(model), m_client(client), m_charset(encoding)
{
    // Error output keeps its own half-received characters.
    model.output().open(m_charset.newDecoder(), m_charset.newDecoder(), [&dataWritten, id = model.id](QStringView text) {
        // A chunk may hold only the start of a character and so decode to nothing, which is not
        // worth announcing.
        if (!text.isEmpty())
            dataWritten.add({id, text.toString()});
    });
    connect(&client, &SshConnection::shellOutput, this, &CodePageShellWiring::onOutput);
    connect(&client, &SshConnection::shellErrorOutput, this,
            [&model](const QByteArray &chunk) { model.output().writeErrors(chunk); });
    model.terminal.setOutputCallback([this](QByteArrayView typed) { send(typed); });
}

CodePageShellWiring::~CodePageShellWiring()
{
    // The callback holds this object, so it must not outlive it.
    m_model.terminal.setOutputCallback({});
    m_model.output().close();
}

void CodePageShellWiring::onOutput(const QByteArray &chunk)
{
    m_model.output().write(chunk);
}

void CodePageShellWiring::send(QByteArrayView typed)
{
    // The terminal hands over what the user typed as UTF-8; the shell wants it in its code page.
    const Result<QByteArray> bytes = m_charset.encode(QString::fromUtf8(typed));
    // The whole typed piece is dropped and the reason reported; the connection stays up.
    if (!bytes) {
        ErrorHook::report(bytes.error());
        return;
    }
    m_client.writeShell(bytes.value());
}
