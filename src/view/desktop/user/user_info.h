#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The account card: the signed-in account's name, e-mail, masked id, registration time and
// days since, and the local log-out "退出登录". It refreshes the account from the service when
// made, and draws the record it finds then.
class UserInfo : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kNoName[] = "未设置用户名";
    static constexpr char kNoEmail[] = "未设置邮箱";
    static constexpr char kHeading[] = "账户信息";
    static constexpr char kIdLabel[] = "用户ID";
    static constexpr char kCreatedLabel[] = "注册时间";
    static constexpr char kDaysLabel[] = "陪伴天数";
    static constexpr char kDaysUnit[] = " 天";
    static constexpr char kLogout[] = "退出登录";
    static constexpr QRgb kAccent = 0xFF3F7CF4;
    static constexpr int kContentWidth = 320;

    explicit UserInfo(QWidget *parent = nullptr);

    QString name() const;
    QString email() const;
    // The values of the rows 用户ID, 注册时间, 陪伴天数.
    QStringList rowValues() const;
    QPushButton *logoutButton() const { return m_logout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *header();
    QWidget *infoRow(const QString &label, QLabel *value);
    void logout();

    QLabel *m_name;
    QLabel *m_email;
    QList<QLabel *> m_values;
    QPushButton *m_logout;
};
