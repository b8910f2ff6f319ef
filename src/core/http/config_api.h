#pragma once

#include "core/http/http_service.h"

// The version endpoint of the update check.
class ConfigApi
{
public:
    // data: versNum, downUrl (a full URL), note, createAt.
    static void getNewVersion(int n, HttpService::Completion done);
};
