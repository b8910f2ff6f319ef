#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;

// A text field of the account pages: filled and rounded, its hint in the hint colour, and the
// message of its failed check below it.
class AccountField : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRadius = 10;
    static constexpr int kHeight = 44;
    static constexpr qreal kFillOpacity = 0.1;

    explicit AccountField(const QString &hint, bool hidden = false, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QString text() const;
    // Empty hides the message.
    void setMessage(const QString &message);
    QString message() const;
    // A widget at the field's right (the e-mail code button).
    void addTrailing(QWidget *widget);

private:
    QLineEdit *m_edit;
    QLabel *m_message;
    QHBoxLayout *m_row;
};
