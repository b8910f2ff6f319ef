#pragma once

#include "core/http/http_service.h"

#include <QUrl>

namespace online_test {

// The repositories and the online client, registered in the order the application's start-up
// registers them, without its view controllers: a sign-out here opens no page. Registered
// instances are kept.
HttpService &registerOnlineServices(const QUrl &serviceUrl);

}
