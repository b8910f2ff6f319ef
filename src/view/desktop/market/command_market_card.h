#pragma once

#include "core/model/command_market_model.h"

#include <QWidget>

class QPushButton;

// One shared command: title (with "删除" for one's own), remark, downloads, author, update time
// and the download button. Highlighted while the pointer is over it; a click opens the preview.
class CommandMarketCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr QStringView kRemove{u"删除"};
    static constexpr QStringView kDownload{u"下载"};
    static constexpr QStringView kDownloaded{u"已下载"};
    static constexpr QStringView kUseNum{u"下载次数: "};
    static constexpr QStringView kAuthor{u"作者: "};
    static constexpr QStringView kUpdated{u"更新时间: "};
    static constexpr int kTitlePixelSize = 18;
    static constexpr int kSpacing = 5;
    static constexpr int kRadius = 10;
    static constexpr QRgb kRed = 0xFFE53935;
    static constexpr QRgb kGreen = 0xFF43A047;
    static constexpr QRgb kGrey = 0xFF757575;

    explicit CommandMarketCard(const CommandMarketModel &record, QWidget *parent = nullptr);

    const CommandMarketModel &record() const { return m_record; }
    QPushButton *downloadButton() const { return m_download; }
    QPushButton *removeButton() const { return m_remove; }

signals:
    void previewRequested();
    void downloadRequested();
    void removeRequested();
    void hoverChanged(bool inside);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    CommandMarketModel m_record;
    QPushButton *m_download;
    QPushButton *m_remove = nullptr;
    bool m_hovered = false;
};
