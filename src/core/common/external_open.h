#pragma once

#include "base/result.h"

#include <QString>

// Hands files, addresses and programs to the operating system through the platform opener.
class ExternalOpen
{
public:
    static constexpr QStringView kCannotOpenUrlText{u"无法打开 URL: "};
    static constexpr QLatin1StringView kStartedText{"External app started"};
    static constexpr QLatin1StringView kStartFailedText{"Error: "};

    static Status openWithDefaultProgram(const QString &path);
    static Status openUrl(const QString &url);
    // For links that come from the online service: only web addresses are opened, so a
    // served link can never start a local file or another program's scheme.
    static Status openServiceUrl(const QString &url);
    // Prints whether the program started; never fails the caller.
    static void startExternalApp(const QString &path);
};
