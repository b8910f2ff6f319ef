#pragma once

#include "base/result.h"

#include <QString>
#include <QUrl>

// Hands files, addresses and programs to the operating system through the platform opener.
class ExternalOpen
{
public:
    static constexpr QStringView kCannotOpenUrlText{u"无法打开 URL: "};
    static constexpr QLatin1StringView kStartedText{"External app started"};
    static constexpr QLatin1StringView kStartFailedText{"Error: "};

    // The addresses a link may name: web pages, and mail addresses where a screen offers them.
    enum class Links { Web, WebAndMail };

    // The one rule for links, which may come from served or typed text: http and https with a
    // host, mailto with an address when allowed; never a file, a script, inline data or another
    // program's scheme.
    static bool mayOpen(const QUrl &url, Links links = Links::Web);

    static Status openWithDefaultProgram(const QString &path);
    // Shows the file in the desktop's file manager.
    static Status showInFolder(const QString &path);
    // Fails with "无法打开 URL: " and the address when the rule refuses it or no handler takes it.
    static Status openUrl(const QString &url, Links links = Links::Web);
    static Status openUrl(const QUrl &url, Links links = Links::Web);
    // Prints whether the program started; never fails the caller.
    static void startExternalApp(const QString &path);
};
