#pragma once

#include "core/model/config_item.h"

#include <QWidget>

#include <memory>

class QLabel;

// One setting on the settings page: its label, a subtitle and a control chosen by its type.
// Switches and options store at once; numbers and texts open their dialog.
class SettingRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr char kOn[] = "开启";
    static constexpr char kOff[] = "关闭";
    static constexpr char16_t kCurrentValue[] = u"当前值: ";
    static constexpr char kFontHint[] = "可修改为本机已安装字体的名称,当前字体:";
    static constexpr char16_t kUnset[] = u"未设置";
    static constexpr char16_t kUnknownType[] = u"未知配置类型";
    static constexpr double kDarkSubtitleOpacity = 0.6;

    explicit SettingRow(std::shared_ptr<ConfigItem> item, QWidget *parent = nullptr);

    const ConfigItem &item() const { return *m_item; }
    QString subtitle() const;
    // The switch, drop-down list or edit button; null for an unknown type.
    QWidget *control() const { return m_control; }

    static QString subtitleOf(const ConfigItem &item);

private:
    QWidget *makeControl();
    QWidget *makeSwitch();
    QWidget *makeOptions();
    QWidget *makeEditButton();
    void store(const StoreValue &value) const;
    void fadeSubtitle();

    std::shared_ptr<ConfigItem> m_item;
    QLabel *m_subtitle;
    QWidget *m_control = nullptr;
};
