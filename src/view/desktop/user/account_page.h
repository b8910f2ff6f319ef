#pragma once

#include <QWidget>

class AccountField;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The shared look of the account pages: a column 400 wide centred on the page background,
// headed by "Ovrant", its fields, then the wide action button 50 high, then a foot row.
class AccountPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "Ovrant";
    static constexpr char kLogin[] = "登录";
    static constexpr int kColumnWidth = 400;
    static constexpr int kActionHeight = 50;
    static constexpr int kTitlePixelSize = 40;
    static constexpr char kUnreachable[] = "无法连接在线服务，请检查网络后重试";

    explicit AccountPage(QWidget *parent = nullptr);

    QPushButton *actionButton() const { return m_action; }
    // Under the wide button: the service could not be reached; gone at the next press.
    void showUnreachable();
    QLabel *failureLabel() const { return m_failure; }

signals:
    // The foot's "登录" of the pages above the login page.
    void closeRequested();

protected:
    AccountField *addField(const QString &hint, bool hidden = false);
    QPushButton *setAction(const QString &text, const QString &tooltip);
    // A button with a Material icon for the foot row; `right` puts it at the row's end.
    QPushButton *addFootButton(const QString &text, const QString &icon, bool right);
    // A row between the wide button and the foot.
    void addBelowAction(QWidget *widget);
    // The foot's "登录" that closes the page.
    void addCloseButton();
    // Shows each check's message under its field; true when all passed.
    static bool showChecks(const QList<AccountField *> &fields, const QList<QString> &messages);

private:
    QVBoxLayout *m_column;
    QVBoxLayout *m_fields;
    QPushButton *m_action;
    QLabel *m_failure;
    QWidget *m_foot;
};
