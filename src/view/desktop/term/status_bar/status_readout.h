#pragma once

#include "view/desktop/term/status_bar/status_bar_item.h"

#include <QString>

#include <functional>

class ObservableBase;
class QLabel;

// One readout at the right of the status bar: a 16-pixel icon and a text (13 pixels, on-surface at 80 %)
// made from the one value it observes, so that a monitor tick redraws only the readouts whose value changed.
class StatusReadout : public StatusBarItem
{
    Q_OBJECT
public:
    static constexpr int kTextPixels = 13;
    static constexpr qreal kOpacity = 0.8;

    StatusReadout(const QString &iconName, const QString &tooltip, ObservableBase &watched,
                  std::function<QString()> text, QWidget *parent = nullptr);

    QLabel *text() const { return m_text; }
    // How often the text was made; the readout makes it only when its value changes.
    int redraws() const { return m_redraws; }

private:
    void follow();
    void followPalette() override;

    QString m_iconName;
    QLabel *m_icon;
    QLabel *m_text;
    std::function<QString()> m_make;
    int m_redraws = 0;
};
