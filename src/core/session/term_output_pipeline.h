#pragma once

#include "recording_listener.h"
#include "stream_decoder.h"
#include "core/logic/term/term_highlighter.h"
#include "core/term/terminal_events.h"

#include <QByteArrayView>
#include <QObject>
#include <QStringView>
#include <QTimer>

#include <functional>
#include <memory>

class TermModel;

// The one way a session's output reaches its terminal, whatever the road: the road's stateful decoder,
// then the emulator, then the listeners of each piece (the recording, the road's output event) and,
// once per frame while output changes the terminal, the passes over the rows it changed (highlighting).
// A road in front may hold bytes back first (the ZMODEM stage of a UTF-8 shell).
class TermOutputPipeline : public QObject, private TerminalEvents
{
    Q_OBJECT

public:
    static constexpr int kFrameMs = 16;
    // What the road announces for each chunk it decoded, given the chunk's text (maybe empty).
    using Announce = std::function<void(QStringView text)>;

    explicit TermOutputPipeline(TermModel &model);
    ~TermOutputPipeline() override;

    // Replaces the road before it. A road without an error decoder does not read error output.
    void open(std::unique_ptr<StreamDecoder> output, std::unique_ptr<StreamDecoder> errors, Announce announce);
    void close();
    void write(QByteArrayView chunk);
    void writeErrors(QByteArrayView chunk);

private:
    void present(StreamDecoder &decoder, QByteArrayView chunk);
    void outputChanged() override;
    void runFrame();

    TermModel &m_model;
    std::unique_ptr<StreamDecoder> m_output;
    std::unique_ptr<StreamDecoder> m_errors;
    Announce m_announce;
    RecordingListener m_recording;
    TermHighlighter m_highlighter;
    QTimer m_frame;
};
