#pragma once

#include "core/common/observable.h"

#include <QList>
#include <QString>
#include <QWidget>

class BatchConnectButton;
class GroupServiceLogic;
class HostRow;
class HostServiceLogic;
class HostsLogic;
class HostsTableHeader;
class QVBoxLayout;

// The listed hosts under their header, rebuilt whenever the filter, the search, the address
// mask, the hosts or the groups change; "批量连接" floats over it while hosts are ticked.
class HostsTable : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kButtonMargin = 24;

    explicit HostsTable(QWidget *parent = nullptr);

    // The id of the row under the mouse; empty when none.
    Observable<QString> hoveredHostId;

    HostsTableHeader *header() const { return m_header; }
    const QList<HostRow *> &rows() const { return m_rows; }
    BatchConnectButton *batchButton() const { return m_batch; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void followTicks();
    void placeBatchButton();

    HostsLogic &m_logic;
    HostServiceLogic &m_hosts;
    GroupServiceLogic &m_groups;
    HostsTableHeader *m_header;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    QList<HostRow *> m_rows;
    BatchConnectButton *m_batch;
};
