#pragma once

#include <QString>

class QWidget;

// Opens a working copy the way it was asked for: in the internal editor, or with the system's default
// program, which for a file of an executable type is asked first (opening it would run it). A copy the
// internal editor could not save back unchanged is offered to the system's program or for reading only.
class WorkingCopyOpener
{
public:
    static constexpr char kAskTitle[] = "打开可执行文件";
    static constexpr char kAskText[] = "%1 是可执行类型的文件，用系统默认程序打开会运行它。确定要打开吗？";

    static constexpr char kNotTextTitle[] = "无法原样编辑";
    static constexpr char kNotText[] = "%1 含有NUL字节或无法识别的编码，内部编辑器保存时会改变它。";
    static constexpr char kReadOnly[] = "只读查看";
    static constexpr char kSystemProgram[] = "用系统程序打开";

    // sessionCodePage: the code page of the session the copy came from, empty for UTF-8.
    static void open(QWidget *parent, const QString &localPath, int mode, const QByteArray &sessionCodePage);
    static bool isExecutableType(const QString &path);

private:
    static void openInEditor(QWidget *parent, const QString &localPath, const QByteArray &sessionCodePage);
    static void openWithSystem(QWidget *parent, const QString &localPath);
};
