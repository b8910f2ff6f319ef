#pragma once

#include <QWidget>

class ConfigServiceLogic;
class FilterButton;
class HostEmpty;
class HostServiceLogic;
class HostsLogic;
class HostsTable;
class QLabel;
class QStackedWidget;
class SearchBar;

// The page of "/hosts": title, host count, search bar and toolbar, then the table, or the
// empty view while no host is stored.
class HostsPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "主机列表";
    static constexpr char kCountBefore[] = "当前共 ";
    static constexpr char kCountAfter[] = " 台主机";
    static constexpr char kSyncSetting[] = "open_sync";
    static constexpr char kSyncToastTitle[] = "自动同步已开启";
    static constexpr char kSyncToastText[] = "主机、笔记、命令等相关信息将会根据设置中的配置自动加密同步";
    static constexpr int kMargin = 16;
    static constexpr int kTitlePixelSize = 22;
    static constexpr int kMaxSyncToasts = 2;

    explicit HostsPage(QWidget *parent = nullptr);

    QLabel *countLine() const { return m_count; }
    SearchBar *searchBar() const { return m_searchBar; }
    FilterButton *toolbar() const { return m_toolbar; }
    HostsTable *table() const { return m_table; }
    HostEmpty *emptyView() const { return m_empty; }
    // True while the table is shown, false while the empty view is.
    bool showsTable() const;

private:
    void followHosts();
    void readAutoSync();
    void followAutoSync();

    HostsLogic &m_logic;
    HostServiceLogic &m_hosts;
    ConfigServiceLogic &m_configs;
    QLabel *m_count;
    SearchBar *m_searchBar;
    FilterButton *m_toolbar;
    QStackedWidget *m_stack;
    HostsTable *m_table;
    HostEmpty *m_empty;
    int m_syncToastCount = 0;
};
