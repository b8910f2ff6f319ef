#pragma once

#include <QString>

class QWidget;

// Opens a working copy the way it was asked for: in the internal editor, or with the system's default
// program, which for a file of an executable type is asked first (opening it would run it).
class WorkingCopyOpener
{
public:
    static constexpr char kAskTitle[] = "打开可执行文件";
    static constexpr char kAskText[] = "%1 是可执行类型的文件，用系统默认程序打开会运行它。确定要打开吗？";

    static void open(QWidget *parent, const QString &localPath, int mode);
    static bool isExecutableType(const QString &path);
};
