#pragma once

#include "base/result.h"

#include <QString>

class FileUtil
{
public:
    static constexpr QStringView kCopiedText{u"文件已成功复制到: "};
    static constexpr QStringView kMissingSourceText{u"源文件不存在: "};
    static constexpr QStringView kCopyFailedText{u"复制文件时发生错误: "};
    static constexpr QLatin1StringView kFolderExistsText{"Directory already exists: "};

    // Copies over an existing target. Never fails the caller: every outcome is printed.
    static void copyFile(const QString &source, const QString &target);
    // Creates the folder with all missing parents.
    static Status ensureDirectoryExists(const QString &path);
};
