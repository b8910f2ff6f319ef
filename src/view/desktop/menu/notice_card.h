#pragma once

#include <QJsonObject>
#include <QWidget>

class ActiveStatusServiceLogic;
class MenuLogic;
class QAbstractButton;
class QLabel;

// The online service's latest notice, until the user dismisses it. A dismissed notice stays
// hidden at later starts; one with another id shows again.
class NoticeCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kViewText[] = "查看";

    explicit NoticeCard(QWidget *parent = nullptr);

    // The notice's id as the status record keeps it: 7 and "7" are the same notice.
    static QString idOf(const QJsonObject &notice);

    QAbstractButton *viewButton() const;
    QAbstractButton *closeButton() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool isUnread(const QJsonObject &notice) const;
    void refresh();
    void openUrl();
    void dismiss();

    MenuLogic &m_menu;
    ActiveStatusServiceLogic &m_status;
    QLabel *m_title;
    QLabel *m_content;
    QAbstractButton *m_view;
    QAbstractButton *m_close;
};
