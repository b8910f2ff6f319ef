#pragma once

#include "base/result.h"
#include "core/model/api_envelope.h"

#include <QString>

#include <functional>

// The optional callbacks of HttpService::get and postJson. onSuccess gets the decoded reply; a
// failure it returns turns the call into a failed one. onError gets the reason of a failure;
// onDone comes last in every case.
struct RequestCallbacks
{
    std::function<Status(const ApiEnvelope &)> onSuccess;
    std::function<void(const QString &error)> onError;
    std::function<void()> onDone;
};
