#pragma once

#include <QByteArray>

class DataWrittenSink;
class TermModel;

// The second listener of a UTF-8 session's output: hands each chunk, decoded on its own, to the recorder
// while the session records, then announces the chunk with an empty event. A chunk that is not UTF-8 by
// itself is neither recorded nor announced.
class RecordingListener
{
public:
    RecordingListener(TermModel &model, DataWrittenSink &dataWritten);

    void onChunk(const QByteArray &chunk);

private:
    TermModel &m_model;
    DataWrittenSink &m_dataWritten;
};
