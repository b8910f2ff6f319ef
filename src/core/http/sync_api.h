#pragma once

#include "core/http/http_service.h"

#include <QString>

// The backup endpoints that are not part of the upload and download themselves.
class SyncApi
{
public:
    static void removeOneSyncById(const QString &id, HttpService::Completion done);
};
