#pragma once

#include "recording_listener.h"
#include "stream_decoder.h"
#include "core/logic/term/term_highlighter.h"

#include <QByteArrayView>
#include <QStringView>

#include <functional>
#include <memory>

class TermModel;

// The one way a session's output reaches its terminal, whatever the road: the road's stateful decoder,
// then the emulator, then the listeners of each piece (the recording, the road's output event). It
// keeps the session's pass over the rows its output changed (highlighting), which the frame clock
// of the window showing the session runs. A road in front may hold bytes back first (the ZMODEM
// stage of a UTF-8 shell).
class TermOutputPipeline
{
public:
    // What the road announces for each chunk it decoded, given the chunk's text (maybe empty).
    using Announce = std::function<void(QStringView text)>;

    explicit TermOutputPipeline(TermModel &model);
    TermOutputPipeline(const TermOutputPipeline &) = delete;
    TermOutputPipeline &operator=(const TermOutputPipeline &) = delete;

    // Replaces the road before it. A road without an error decoder does not read error output.
    void open(std::unique_ptr<StreamDecoder> output, std::unique_ptr<StreamDecoder> errors, Announce announce);
    void close();
    void write(QByteArrayView chunk);
    void writeErrors(QByteArrayView chunk);
    // One frame's highlighting over what changed since the window's last frame.
    void highlight(const TermChangedLines &changed) { m_highlighter.apply(changed); }

private:
    void present(StreamDecoder &decoder, QByteArrayView chunk);

    TermModel &m_model;
    std::unique_ptr<StreamDecoder> m_output;
    std::unique_ptr<StreamDecoder> m_errors;
    Announce m_announce;
    RecordingListener m_recording;
    TermHighlighter m_highlighter;
};
