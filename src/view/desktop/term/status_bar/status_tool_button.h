#pragma once

#include "view/desktop/term/status_bar/status_bar_item.h"

#include <QString>

class QLabel;

// One tool of the status bar: a 16-pixel icon and a label (12 pixels) in the on-surface colour at 70 %.
// The icon is a widget of its own (a still Material icon, or a breathing one), so that it repaints alone.
class StatusToolButton : public StatusBarItem
{
    Q_OBJECT
public:
    static constexpr int kLabelPixels = 12;
    static constexpr qreal kOpacity = 0.7;

    // Takes the icon.
    StatusToolButton(QWidget *icon, const QString &label, const QString &tooltip, QWidget *parent = nullptr);
    // A still Material icon.
    StatusToolButton(const QString &iconName, const QString &label, const QString &tooltip, QWidget *parent = nullptr);

    QWidget *icon() const { return m_icon; }
    QLabel *label() const { return m_label; }

private:
    void followPalette() override;

    QWidget *m_icon;
    QLabel *m_label;
    QString m_iconName;
};
