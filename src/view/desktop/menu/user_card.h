#pragma once

#include <QAbstractButton>

class IndexLogic;
class MenuLogic;
class QLabel;
class UserServiceLogic;

// The account at the foot of the side menu. Tapped while signed out it shows the sign-in page;
// while signed in, the account dialog.
class UserCard : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr char kGuestTitle[] = "访客用户";
    static constexpr char kGuestLine[] = "目前为注销状态";
    static constexpr int kDialogWidth = 400;
    static constexpr int kDialogHeight = 650;

    explicit UserCard(QWidget *parent = nullptr);

    QString title() const;
    // Empty while signed in.
    QString line() const;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The line under the title follows the text colour of the theme, dimmed.
    void fadeLine();
    void refresh();
    void tap();

    MenuLogic &m_menu;
    IndexLogic &m_index;
    UserServiceLogic &m_users;
    QLabel *m_title;
    QLabel *m_line;
};
