/*
 * Declares the dialog's widget, which joins three parts: the form's state, the logic that acts on
 * it and the list drawn from the repository. The form writes into the state, the logic reads it on
 * add, and the list is rebuilt when the stored forwards change. The accessors hand out the live
 * parts, not copies.
 */
#pragma once

#include "view/desktop/term/tunnel/tunnel_logic.h"
#include "view/desktop/term/tunnel/tunnel_widget_state.h"

#include <QWidget>

#include <memory>

class ChoiceChips;
class ForwardServiceLogic;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TermModel;
class TunnelRow;

// The tunnel dialog of one session: the host's saved tunnels, following the repository and the session's
// runs, and the form that adds one.
class TunnelWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "端口转发";
    static constexpr char kListHeading[] = "已转发端口";
    static constexpr char kAddHeading[] = "添加端口转发";
    static constexpr char kEmpty[] = "暂无转发配置";
    static constexpr char kLocalAddress[] = "本地地址";
    static constexpr char kPort[] = "端口";
    static constexpr char kArrow[] = "→";
    static constexpr char kTargetAddress[] = "目标地址";
    static constexpr char kRemark[] = "备注";
    static constexpr char kLocal[] = "本地";
    static constexpr char kRemote[] = "远程";
    static constexpr char kAdd[] = "转发端口";
    static constexpr char kTipsHeading[] = "tips:";
    static constexpr char kTipNetstat[] = "1.可使用netstat -tuln命令查看端口监听情况";
    static constexpr char kTipGateway[] =
        "2.如远程无法监听0.0.0.0请检查/etc/ssh/sshd_config配置，打开[GatewayPorts yes]以及[AllowTcpForwarding yes]";
    static constexpr int kDialogWidth = 500;
    static constexpr int kDialogHeight = 700;
    // The list's height stays between these two, except that the upper one gives way when the
    // first kRowsBeforeScrolling rows need more.
    static constexpr int kListMinHeight = 100;
    static constexpr int kListMaxHeight = 280;
    static constexpr int kRowsBeforeScrolling = 3;
    static constexpr int kHeadingPixels = 16;

    explicit TunnelWidget(std::shared_ptr<TermModel> session, QWidget *parent = nullptr);

    // In the shared glass dialog, 500 x 700.
    static void showDialog(const std::shared_ptr<TermModel> &session);

    TunnelWidgetState &state() { return m_state; }
    TunnelLogic &logic() { return m_logic; }
    // The rows of the latest rebuild, top to bottom; the next rebuild deletes them.
    QList<TunnelRow *> rows() const;
    QLabel *emptyNotice() const { return m_empty; }
    QScrollArea *listArea() const { return m_listArea; }
    QLabel *tipsLine() const { return m_tips; }
    ChoiceChips *typeToggle() const { return m_type; }
    QPushButton *addButton() const { return m_add; }
    // The local address, local port, target address, target port and remark fields, in that order.
    QList<QLineEdit *> fields() const { return m_fields; }

private:
    QWidget *buildForm();
    // Makes an edit that writes into value, and appends it to m_fields.
    QLineEdit *field(Observable<QString> &value);
    void rebuildList();
    int rowsHeight(qsizetype count) const;

    TunnelWidgetState m_state;
    ForwardServiceLogic &m_forwards;
    // A copy, so the list can still be looked up after the session has gone.
    QString m_hostId;
    // Must stay below m_forwards, which its constructor takes. The rows refer to this object.
    TunnelLogic m_logic;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QScrollArea *m_listArea;
    QLabel *m_empty;
    // This and the next two are set by buildForm() during construction.
    QLabel *m_tips = nullptr;
    ChoiceChips *m_type = nullptr;
    QPushButton *m_add = nullptr;
    QList<QLineEdit *> m_fields;
};
