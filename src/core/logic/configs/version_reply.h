#pragma once

#include "core/model/api_envelope.h"

#include <QString>

#include <optional>

// The newest release as the version endpoint names it. A reply without an integer versNum or
// a text downUrl names none.
struct VersionReply
{
    qint64 versNum = 0;
    QString downUrl;
    QString note;

    static std::optional<VersionReply> from(const ApiEnvelope &reply);
};
