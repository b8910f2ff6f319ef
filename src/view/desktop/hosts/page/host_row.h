#pragma once

#include "core/common/observable.h"

#include <QString>
#include <QWidget>

#include <memory>

class GroupModel;
class HostModel;
class HostsLogic;
class IconButton;
class QCheckBox;

// One host of the table: tick box and name, address, remark, last connection, latency,
// group and the edit and delete buttons. A click elsewhere on the row connects the host.
class HostRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    static constexpr char kSerialAddress[] = "🖨️ Serial串口";
    static constexpr char kHiddenAddress[] = "***";
    static constexpr char kNone[] = "-";
    static constexpr QStringView kTimePattern{u"yyyy-MM-dd HH:mm"};
    static constexpr char kEditTip[] = "编辑";
    static constexpr char kDeleteTip[] = "删除";

    // `hovered` holds the id of the row under the mouse; `position` counts from 0.
    HostRow(HostsLogic &logic, std::shared_ptr<HostModel> host, const GroupModel *group, int position,
            Observable<QString> &hovered, QWidget *parent = nullptr);

    static QString addressText(const HostModel &host, bool hidden);
    static QString remarkText(const HostModel &host);
    static QString lastConnectionText(const HostModel &host);

    QString hostId() const;
    QCheckBox *tickBox() const { return m_tick; }
    IconButton *editButton() const { return m_edit; }
    IconButton *deleteButton() const { return m_delete; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *nameCell();
    QWidget *actionsCell();
    void followTicks();
    QColor background() const;

    HostsLogic &m_logic;
    std::shared_ptr<HostModel> m_host;
    int m_position;
    Observable<QString> &m_hovered;
    QCheckBox *m_tick = nullptr;
    IconButton *m_edit = nullptr;
    IconButton *m_delete = nullptr;
    bool m_pressed = false;
};
