#include "recording_listener.h"

#include "data_written_sink.h"
#include "term_recorder.h"
#include "core/common/error_hook.h"
#include "core/model/term_model.h"
#include "core/storage/strict_utf8.h"

namespace {

const QString kNotUtf8 = QStringLiteral("A chunk of session output is not UTF-8 by itself and is not recorded");

} // namespace

RecordingListener::RecordingListener(TermModel &model, DataWrittenSink &dataWritten)
    : m_model(model), m_dataWritten(dataWritten)
{
}

void RecordingListener::onChunk(const QByteArray &chunk)
{
    if (m_model.isRecording.value() && m_model.recorder) {
        const std::optional<QString> text = decodeStrictUtf8(chunk);
        if (!text) {
            ErrorHook::report(kNotUtf8);
            return;
        }
        m_model.recorder->write(*text);
    }
    m_dataWritten.add({});
}
