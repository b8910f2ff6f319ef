#pragma once

#include "view/desktop/term/dialogs/question_dialog.h"

#include <QString>

class QPushButton;

// A notice with the heading "重要提示", a text of size 16 and one button. With `modalBeside`
// a click beside it does nothing; otherwise it closes the dialog as rejected.
class SyncNoticeDialog : public QuestionDialog
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "重要提示";
    static constexpr int kTextPixelSize = 16;

    SyncNoticeDialog(const QString &text, const QString &button, bool modalBeside, QWidget *parent = nullptr);

    QPushButton *button() const { return m_button; }

private:
    QPushButton *m_button;
};
