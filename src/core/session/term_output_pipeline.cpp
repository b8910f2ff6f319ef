/*
 * Decodes a session's byte chunks and passes the text on in a fixed order: terminal, recording,
 * then the announce callback. Output and error bytes keep separate decoders but meet in present().
 * Bytes that arrive before open() or after close() are dropped.
 */
#include "term_output_pipeline.h"

#include "core/model/term_model.h"
#include "core/term/terminal_emulator.h"

TermOutputPipeline::TermOutputPipeline(TermModel &model)
    : m_model(model), m_recording(model), m_highlighter(model.terminal)
{
}

void TermOutputPipeline::open(std::unique_ptr<StreamDecoder> output, std::unique_ptr<StreamDecoder> errors,
                              Announce announce)
{
    m_output = std::move(output);
    m_errors = std::move(errors);
    m_announce = std::move(announce);
}

void TermOutputPipeline::close()
{
    m_output.reset();
    m_errors.reset();
    m_announce = {};
}

void TermOutputPipeline::write(QByteArrayView chunk)
{
    if (m_output)
        present(*m_output, chunk);
}

void TermOutputPipeline::writeErrors(QByteArrayView chunk)
{
    if (m_errors)
        present(*m_errors, chunk);
}

void TermOutputPipeline::present(StreamDecoder &decoder, QByteArrayView chunk)
{
    // Utf8StreamDecoder returns a view into its own buffer, so the text must be used before the
    // next decode().
    const QStringView text = decoder.decode(chunk);
    if (!text.isEmpty()) {
        m_model.terminal.writeText(text);
        m_recording.onText(text);
    }
    if (m_announce)
        m_announce(text);
}

