#pragma once

#include "core/model/command_market_class_model.h"
#include "core/model/command_model.h"
#include "view/desktop/term/dialogs/question_dialog.h"

#include <QList>

#include <memory>

class QComboBox;
class QPushButton;

// "命令分类": the market category of a command being shared, and the share itself. It stays open
// until the service accepts, so a refused share can be sent again.
class CommandClassDialog : public QuestionDialog
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "命令分类";
    static constexpr char kChoose[] = "选择分类";
    static constexpr char kEmptyTitle[] = "输入不能为空";
    static constexpr char kEmptyText[] = "请选择命令分类";
    static constexpr char kSharedTitle[] = "分享成功";
    static constexpr char kSharedText[] = "恭喜你已经成功分享到命令市场";
    static constexpr char kFailedTitle[] = "分享失败";
    static constexpr char kNoReplyText[] = "网络异常，请稍后重试";

    CommandClassDialog(std::shared_ptr<CommandModel> command, QWidget *parent);

    QComboBox *categories() const { return m_categories; }
    QPushButton *confirmButton() const { return m_confirm; }
    bool isPending() const { return m_pending; }

private:
    void loadCategories();
    void showCategories(const QList<CommandMarketClassModel> &classes);
    void share();

    std::shared_ptr<CommandModel> m_command;
    QComboBox *m_categories;
    QPushButton *m_confirm;
    bool m_pending = false;
};
