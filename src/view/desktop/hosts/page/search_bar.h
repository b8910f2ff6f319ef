#pragma once

#include <QWidget>

// The group repository registers the host repository it needs as well.
class GroupServiceLogic;
class HostsLogic;
class QComboBox;
class QLineEdit;

// The group drop-down and the search field above the table.
class SearchBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kAllGroups[] = "全部分组";
    static constexpr char kSearchHint[] = "可通过任意关键字/IP/备注模糊搜索主机";
    static constexpr int kDotSize = 12;
    static constexpr int kIconSize = 18;
    static constexpr int kGroupsWidth = 180;

    explicit SearchBar(QWidget *parent = nullptr);

    QComboBox *groups() const { return m_groups; }
    QLineEdit *search() const { return m_search; }

private:
    void fillGroups();
    void followFilter();

    HostsLogic &m_logic;
    GroupServiceLogic &m_groupService;
    QComboBox *m_groups;
    QLineEdit *m_search;
};
