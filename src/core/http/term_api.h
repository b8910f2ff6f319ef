#pragma once

#include "core/http/http_service.h"

#include <QLatin1StringView>
#include <QVariantMap>

// The terminal's endpoint of the online service: a typed request translated into a command.
class TermApi
{
public:
    static constexpr QLatin1StringView kCommandPath{"/ai/command"};

    // fields: cmd, the request and the server's uname. The reply's text carries the command.
    static void command(const QVariantMap &fields, HttpService::Completion done);
};
