#pragma once

#include "core/common/term_theme_colors.h"

#include <QString>
#include <QWidget>

class QVariantAnimation;

// One terminal theme on the theme card: its name in its own colours over its background, and
// swatches of background, foreground and cursor. The current theme's tile is outlined in blue.
class ThemeTile : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 64;
    static constexpr int kSwatch = 14;
    static constexpr int kBorder = 2;
    static constexpr int kMarkMs = 200;
    static constexpr QRgb kAccent = 0xFF448AFF;

    ThemeTile(QString name, const TermThemeColors &colors, QWidget *parent = nullptr);

    const QString &name() const { return m_name; }
    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);

    QSize sizeHint() const override { return {kWidth, kHeight}; }

signals:
    void picked(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_name;
    TermThemeColors m_colors;
    bool m_current = false;
    // 0 unmarked to 1 marked.
    qreal m_mark = 0;
    QVariantAnimation *m_animation;
};
