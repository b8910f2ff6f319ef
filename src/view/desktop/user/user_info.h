#pragma once

#include <QWidget>

class QLabel;

// The account dialog's content: for now the signed-in account's name.
class UserInfo : public QWidget
{
    Q_OBJECT
public:
    explicit UserInfo(QWidget *parent = nullptr);

    QString name() const;

private:
    void refresh();

    QLabel *m_name;
};
