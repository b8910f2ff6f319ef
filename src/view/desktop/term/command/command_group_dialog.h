#pragma once

#include "core/model/command_group_model.h"
#include "view/desktop/term/dialogs/question_dialog.h"

#include <memory>

class QLabel;
class QLineEdit;

// "添加分组" / "修改分组": the name of a new group, or the new name of one.
class CommandGroupDialog : public QuestionDialog
{
    Q_OBJECT
public:
    static constexpr char kAddTitle[] = "添加分组";
    static constexpr char kEditTitle[] = "修改分组";
    static constexpr char kNameLabel[] = "分组名称";
    static constexpr char kNameMissing[] = "请输入分组名称";

    // Without a group it adds one.
    CommandGroupDialog(std::shared_ptr<CommandGroupModel> group, QWidget *parent);

    QLineEdit *nameField() const { return m_name; }
    QLabel *nameError() const { return m_error; }

private:
    void save();

    std::shared_ptr<CommandGroupModel> m_group;
    QLineEdit *m_name;
    QPushButton *m_save;
    QLabel *m_error;
};
