#pragma once

#include "view/desktop/term/dialogs/question_dialog.h"

class QPushButton;

// "确认删除": asks before a backup is deleted from the service.
class CloudDeleteDialog : public QuestionDialog
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "确认删除";
    static constexpr char kQuestion[] = "确定要删除此项吗？";
    static constexpr char kDelete[] = "删除";

    explicit CloudDeleteDialog(QWidget *parent = nullptr);

    QPushButton *deleteButton() const { return m_delete; }

private:
    QPushButton *m_delete;
};
