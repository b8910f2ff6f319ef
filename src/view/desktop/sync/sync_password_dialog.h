#pragma once

#include "core/http/cloud_sync.h"
#include "view/desktop/term/dialogs/question_dialog.h"

class SyncPasswordField;

// "请设置云同步密码": the backup password and its repetition. A click beside it does nothing.
class SyncPasswordDialog : public QuestionDialog
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "请设置云同步密码";
    static constexpr char kLabel[] = "同步密码";
    static constexpr char kRepeatLabel[] = "确认同步密码";
    static constexpr char kHint[] = "请输入密码";
    static constexpr char kRepeatHint[] = "请重复密码";
    static constexpr int kFieldGap = 15;
    static constexpr int kAreaHeight = 200;

    explicit SyncPasswordDialog(QWidget *parent = nullptr);

    // Both texts after "确定"; both empty after "取消".
    CloudSync::PasswordEntry entry() const;

    SyncPasswordField *passwordField() const { return m_password; }
    SyncPasswordField *repeatField() const { return m_repeat; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    SyncPasswordField *m_password;
    SyncPasswordField *m_repeat;
    QPushButton *m_confirm;
};
