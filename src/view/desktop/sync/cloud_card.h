#pragma once

#include "core/model/syn_v2.h"

#include <QWidget>

class QLabel;
class QToolButton;

// One backup in the restore dialog: its time, the counts of hosts, commands and notes, its
// size, and the buttons "下载" and "删除". A backup whose counts cannot be read shows "-".
class CloudCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kTimePrefix[] = "备份时间: ";
    static constexpr char kTimePattern[] = "yyyy-MM-dd HH:mm";
    static constexpr char kSizeUnit[] = " kb";
    static constexpr char kDownload[] = "下载";
    static constexpr char kDelete[] = "删除";
    static constexpr int kTitlePixelSize = 16;
    static constexpr int kItemPixelSize = 14;
    static constexpr int kItemSpacing = 20;
    static constexpr int kIconGap = 5;
    static constexpr qreal kItemOpacity = 0.8;
    static constexpr double kDarkFactor = 0.82;
    static constexpr double kLightFactor = 0.8;

    explicit CloudCard(const SynV2 &cloud, QWidget *parent = nullptr);

    QString titleText() const;
    // The texts of the four items: hosts, commands, notes, size.
    QStringList itemTexts() const;
    QToolButton *downloadButton() const { return m_download; }
    QToolButton *deleteButton() const { return m_delete; }

signals:
    void downloadClicked();
    void deleteClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
    QList<QLabel *> m_items;
    QToolButton *m_download;
    QToolButton *m_delete;
};
