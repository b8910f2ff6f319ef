#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// The card that offers a downloaded installer: its notes and "取消", "跳过", "安装". Each
// button closes the newest overlay layer.
class UpdateVersion : public QWidget
{
    Q_OBJECT

public:
    static constexpr char16_t kTitle[] = u"发现新版本🎉";
    static constexpr char16_t kNotesHeading[] = u"本次更新内容如下:";
    static constexpr char16_t kCancel[] = u"取消";
    static constexpr char16_t kSkip[] = u"跳过";
    static constexpr char16_t kInstall[] = u"安装";
    static constexpr QRgb kBackground = 0xFF141718;
    static constexpr int kPadding = 20;

    UpdateVersion(QString path, qint64 version, const QString &note, QWidget *parent = nullptr);

private:
    static void closeNewestOverlay();
    void skip();
    void install();

    QString m_path;
    qint64 m_version;
};
