/*
 * Joins an SSH shell to a session's terminal for as long as the object lives. Shell output goes
 * through the stage into the model's pipeline, and bytes from the terminal go through the same
 * stage to the client. The constructor makes these connections and the destructor undoes them, so
 * model and client must outlive the object.
 */
#include "utf8_shell_wiring.h"

#include "data_written_sink.h"
#include "term_output_pipeline.h"
#include "utf8_stream_decoder.h"
#include "core/model/term_model.h"
#include "core/ssh/ssh_connection.h"
#include "core/term/terminal_emulator.h"

Utf8ShellWiring::Utf8ShellWiring(TermModel &model, SshConnection &client, DataWrittenSink &dataWritten)
    : m_model(model),
      m_stage([&model](QByteArrayView bytes) { model.output().write(bytes); },
              [&client](QByteArrayView bytes) { client.writeShell(bytes.toByteArray()); },
              [&model](const QString &text) { model.print(text); })
{
    model.output().open(std::make_unique<Utf8StreamDecoder>(), nullptr,
                        [&dataWritten](QStringView) { dataWritten.add({}); });
    connect(&client, &SshConnection::shellOutput, this, &Utf8ShellWiring::onOutput);
    model.terminal.setOutputCallback([this](QByteArrayView bytes) { m_stage.fromUser(bytes); });
}

Utf8ShellWiring::~Utf8ShellWiring()
{
    // This callback captures this and would otherwise reach a destroyed stage.
    m_model.terminal.setOutputCallback({});
    m_model.output().close();
}

void Utf8ShellWiring::onOutput(const QByteArray &chunk)
{
    m_stage.fromShell(chunk);
}
