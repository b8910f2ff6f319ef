#include "utf8_shell_wiring.h"

#include "core/model/term_model.h"
#include "core/ssh/ssh_connection.h"
#include "core/term/terminal_emulator.h"

Utf8ShellWiring::Utf8ShellWiring(TermModel &model, SshConnection &client, DataWrittenSink &dataWritten)
    : m_model(model), m_stage(model.terminal, [&client](QByteArrayView bytes) { client.writeShell(bytes.toByteArray()); }),
      m_recording(model, dataWritten)
{
    connect(&client, &SshConnection::shellOutput, this, &Utf8ShellWiring::onOutput);
    model.terminal.setOutputCallback([this](QByteArrayView bytes) { m_stage.fromUser(bytes); });
}

Utf8ShellWiring::~Utf8ShellWiring()
{
    m_model.terminal.setOutputCallback({});
}

void Utf8ShellWiring::onOutput(const QByteArray &chunk)
{
    m_stage.fromShell(chunk);
    m_recording.onChunk(chunk);
}
