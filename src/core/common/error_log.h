#pragma once

#include "base/result.h"

#include <QString>

#include <chrono>

// The plain-text log of errors nobody caught: "Ovrant/error_logs.log" in the user's Documents
// folder, only ever appended to. Writing it never fails the program; a failed write is printed.
class ErrorLog
{
public:
    static constexpr QLatin1StringView kFolderName{"Ovrant"};
    static constexpr QLatin1StringView kFileName{"error_logs.log"};
    static constexpr QStringView kWrittenText{u"日志已写入: "};
    static constexpr QStringView kFailedText{u"写入日志时出错: "};

    // Appends one record from the event loop and returns at once.
    static void logErrorToFile(const QString &text);
    // Appends one record before returning: for a process that is about to end.
    static void logErrorNow(const QString &text);

    // Local time to the millisecond, with three more digits when the microseconds are not zero.
    static QString timestamp(std::chrono::system_clock::time_point time);
    static Result<QString> filePath();

private:
    static Status append(const QString &text);
};
