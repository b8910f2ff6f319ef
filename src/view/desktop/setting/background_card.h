#pragma once

#include "view/desktop/setting/titled_card.h"

class ConfigsLogic;
class QLabel;
class QSlider;

// "背景设置": pick or clear the window's background picture and set how much of it shows
// through the pages.
class BackgroundCard : public TitledCard
{
    Q_OBJECT

public:
    static constexpr char kTitle[] = "背景设置";
    static constexpr char kPick[] = "选择背景图";
    static constexpr char kClear[] = "清除背景图";
    static constexpr char kOpacity[] = "背景透明度";
    static constexpr char16_t kPickerFilter[] = u"图片 (*.png *.jpg *.jpeg *.bmp *.gif *.webp)";

    BackgroundCard(ConfigsLogic &logic, QWidget *parent = nullptr);

    QSlider *slider() const { return m_slider; }

private:
    void pick();
    void clear();
    void showOpacity();

    ConfigsLogic &m_logic;
    QLabel *m_label;
    QSlider *m_slider;
    QLabel *m_value;
};
