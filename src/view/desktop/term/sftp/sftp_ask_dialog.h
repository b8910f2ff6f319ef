#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// A small question of the panel: a title, a text or a name field, and two buttons. The confirming button
// only reports; whoever asked decides when the dialog closes, so a refused answer can leave it open.
class SftpAskDialog : public QDialog
{
    Q_OBJECT

public:
    struct Texts
    {
        QString title;
        QString text;
        // A name field is shown when this is set (its hint).
        QString fieldHint;
        QString cancel;
        QString confirm;
    };

    SftpAskDialog(const Texts &texts, QWidget *parent);

    QLineEdit *field() const { return m_field; }
    QPushButton *confirmButton() const { return m_confirm; }
    // Says in the dialog why what it asked for failed; the dialog stays open for another try or a cancel.
    void showFailure(const QString &why);
    QLabel *failure() const { return m_failure; }

signals:
    void confirmed(const QString &fieldText);

private:
    QLineEdit *m_field = nullptr;
    QPushButton *m_confirm;
    QLabel *m_failure;
};
