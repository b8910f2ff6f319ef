#pragma once

#include "core/model/config_item.h"

#include <QWidget>

#include <memory>

class QLineEdit;

// The number or text dialog's content: "修改 " and the setting's label, one field filled with
// the current value, "取消" and "确定". Only "确定" stores: a number only when the text parses.
class SettingValueForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr char16_t kTitlePrefix[] = u"修改 ";
    static constexpr char kFieldLabel[] = "请输入新值";
    static constexpr char16_t kCancel[] = u"取消";
    static constexpr char16_t kConfirm[] = u"确定";
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 220;

    explicit SettingValueForm(std::shared_ptr<ConfigItem> item, QWidget *parent = nullptr);

    // Opens the dialog for a "number" or "text" setting.
    static void open(const std::shared_ptr<ConfigItem> &item);

    QLineEdit *field() const { return m_field; }
    void confirm();

private:
    void closeDialog();

    std::shared_ptr<ConfigItem> m_item;
    QLineEdit *m_field;
};
