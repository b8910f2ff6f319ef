#pragma once

#include "view/desktop/term/dialogs/question_dialog.h"

#include <QString>

class QPushButton;

// Asks before a stored host is deleted; "确定" deletes it.
class HostDeleteDialog : public QuestionDialog
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "删除主机";
    static constexpr char kQuestion[] = "是否确定删除主机 ?";

    // Returns at once; the dialog deletes itself once answered.
    static HostDeleteDialog *ask(const QString &hostId, QWidget *parent);

    QPushButton *confirmButton() const { return m_confirm; }

private:
    HostDeleteDialog(const QString &hostId, QWidget *parent);

    QPushButton *m_confirm;
};
