#pragma once

#include "core/model/file_system_data.h"

#include <QColor>
#include <QFrame>

#include <optional>

class QVBoxLayout;

// The disks of the server: the root's use in the header, then one bar per mounted file system.
class StorageInfoCard : public QFrame
{
    Q_OBJECT

public:
    static constexpr char kEmpty[] = "No storage information";
    static constexpr char kTitle[] = "磁盘信息";
    static constexpr int kScrollFrom = 4;
    static constexpr int kScrollHeight = 180;

    explicit StorageInfoCard(QWidget *parent = nullptr);

    void setData(const FileSystemData &data);
    static QColor usageColor(double ratio);
    // The share of the file system in use as df counts it (its "Use%", which the header shows for the
    // root): size less available space also holds what the system keeps back, a large part on some
    // hosts. Without a readable percentage, that difference over the size.
    static double usedRatio(const FileSystemInfo &info);
    static QString formatKBRounded(qint64 kb);
    bool scrolls() const { return m_scrolls; }

private:
    static QStringList shownOf(const FileSystemData &data);
    static QString sizesText(const FileSystemInfo &info);
    QWidget *row(const FileSystemInfo &info);

    QVBoxLayout *m_layout;
    std::optional<QStringList> m_shown;
    bool m_scrolls = false;
};
