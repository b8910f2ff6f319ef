#pragma once

#include <QDialog>
#include <QString>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// A modal dialog that puts one question of a connection to the user: a heading, a body and a
// row of buttons on the right. It takes the colours of the window it opens over.
class QuestionDialog : public QDialog
{
    Q_OBJECT
public:
    // Shows the dialog modal to the whole application and returns at once; the dialog
    // deletes itself once closed.
    void start();

protected:
    QuestionDialog(const QString &title, QWidget *parent);

    QVBoxLayout *body() const { return m_body; }
    // A button in the row; `accepts` decides whether it closes the dialog as accepted or
    // rejected.
    QPushButton *addButton(const QString &text, bool accepts);

private:
    QVBoxLayout *m_body;
    QHBoxLayout *m_buttons;
};
