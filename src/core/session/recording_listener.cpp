/*
 * Checks both the flag and the recorder on every call; text that arrives without either is dropped
 * here.
 */
#include "recording_listener.h"

#include "term_recorder.h"
#include "core/model/term_model.h"

RecordingListener::RecordingListener(TermModel &model) : m_model(model)
{
}

void RecordingListener::onText(QStringView text)
{
    if (m_model.isRecording.value() && m_model.recorder)
        m_model.recorder->write(text);
}
