#pragma once

#include "view/common/glass_dialog.h"

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A dialog in the window, over the dimmed page, that puts one question to the user: a heading,
// a body and a row of buttons on the right. A click beside it closes it as rejected.
class QuestionDialog : public GlassDialog
{
    Q_OBJECT
public:
    // Shows the dialog modal to its window and returns at once; the dialog deletes itself once
    // closed.
    void start();

protected:
    QuestionDialog(const QString &title, QWidget *parent);

    QLabel *heading() const { return m_heading; }
    QVBoxLayout *body() const { return m_body; }
    // A button in the row; `accepts` decides whether it closes the dialog as accepted or
    // rejected.
    QPushButton *addButton(const QString &text, bool accepts);

private:
    QWidget *m_content;
    QLabel *m_heading;
    QVBoxLayout *m_body;
    QHBoxLayout *m_buttons;
};
