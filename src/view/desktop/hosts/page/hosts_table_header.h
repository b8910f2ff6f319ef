#pragma once

#include <QWidget>

class HostsLogic;
class IconButton;

// The table's header: the seven column titles, with the eye that hides the addresses after
// "IP" and the icon that measures every latency again after "Ping".
class HostsTableHeader : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kName[] = "名称";
    static constexpr char kAddress[] = "IP";
    static constexpr char kRemark[] = "备注";
    static constexpr char kLastConnection[] = "最后连接时间";
    static constexpr char kPing[] = "Ping";
    static constexpr char kGroup[] = "所属分组";
    static constexpr char kActions[] = "操作";
    static constexpr int kHeight = 40;

    explicit HostsTableHeader(HostsLogic &logic, QWidget *parent = nullptr);

    IconButton *eyeButton() const { return m_eye; }
    IconButton *refreshButton() const { return m_refresh; }

private:
    void followHidden();

    HostsLogic &m_logic;
    IconButton *m_eye;
    IconButton *m_refresh;
};
