#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class QLabel;
class PulsingIcon;

// The panel over a lost session's terminal: a pulsing broken-link icon above the hint on how to
// reconnect, on a blurred copy of the terminal behind it.
class DisconnectedNotice : public QWidget
{
    Q_OBJECT
public:
    static constexpr QStringView kText{u"连接已断开,按回车键或点击最下方重连按钮重连"};
    static constexpr QLatin1StringView kIcon{"link_off"};
    static constexpr QRgb kIconColor = 0xFFFF5252;
    static constexpr int kIconSize = 56;
    static constexpr int kSweepMs = 500;
    static constexpr int kHeight = 180;
    static constexpr int kPadding = 20;
    static constexpr qreal kRadius = 20;
    static constexpr qreal kBlurSigma = 5;

    // `behind` is what the panel stands over and blurs.
    explicit DisconnectedNotice(QWidget *behind, QWidget *parent = nullptr);

    // Takes a new picture of what lies behind the panel: after it moved, or the terminal changed.
    void refreshBackdrop();
    // The panel colour: the UI background made darker and translucent while light, lighter while dark.
    static QColor panelColor(const QColor &background, bool dark);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_behind;
    QImage m_backdrop;
    QPoint m_backdropOffset;
};
