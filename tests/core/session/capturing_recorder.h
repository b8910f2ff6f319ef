#pragma once

#include "core/model/term_model.h"
#include "core/session/term_recorder.h"

#include <QString>

#include <memory>

// A recording that keeps what the session hands it, installed as the session's current one.
class CapturingRecorder : public TermRecorder
{
public:
    CapturingRecorder() : TermRecorder(QStringLiteral("capture")) {}

    void write(QStringView text) override { recorded += text; }

    static std::shared_ptr<CapturingRecorder> recordInto(TermModel &model)
    {
        auto recorder = std::make_shared<CapturingRecorder>();
        model.recorder = recorder;
        model.isRecording.set(true);
        return recorder;
    }

    QString recorded;
};
