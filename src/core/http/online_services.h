#pragma once

#include "core/http/http_service.h"

#include <QUrl>

#include <functional>

// The repositories and the online client in the order the application registers them; instances
// already registered are kept. beforeService registers what must outlive the service: the locator
// ends instances in the reverse order of their registration.
class OnlineServices
{
public:
    static HttpService &registerAll(const QUrl &serviceUrl, const std::function<void()> &beforeService = {});
};
