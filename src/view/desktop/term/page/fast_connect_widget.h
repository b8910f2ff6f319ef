#pragma once

#include "core/common/observable.h"

#include <QWidget>

class FastConnectModel;
class HostServiceLogic;
class QLineEdit;
class QListView;

// Quick connect: a search field over the recent hosts and all the others; a click on a host opens
// a session for it in the main pane. It never closes the frame that shows it.
class FastConnectWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kSearchHint[] = "搜索主机名称、IP 或备注";
    static constexpr char kConnectTitle[] = "连接";
    static constexpr char kConnectingText[] = "正在连接 ";
    static constexpr int kSnackbarMs = 2000;

    explicit FastConnectWidget(QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QListView *hostList() const { return m_list; }
    FastConnectModel *model() const { return m_model; }

    void connectRow(int row);

private:
    void rebuild();

    // Registered at start-up; a widget made without it (a test of its frame) lists nothing.
    HostServiceLogic *m_hosts;
    Observable<QString> m_keyword;
    QLineEdit *m_search;
    QListView *m_list;
    FastConnectModel *m_model;
};
