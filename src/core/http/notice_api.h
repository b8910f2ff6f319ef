#pragma once

#include "core/http/http_service.h"

// The notice endpoint of the side menu.
class NoticeApi
{
public:
    // data: the latest notice, id, title, content and maybe url.
    static void getNew(HttpService::Completion done);
};
