#pragma once

#include <QWidget>

class AddState;
class HostJumpState;
class QLineEdit;
class RowList;

// The jump tab's left column: a search field over the stored hosts; a click chains a host.
class JumpHostColumn : public QWidget
{
public:
    static constexpr int kWidth = 300;
    static constexpr char kSearchHint[] = "搜索主机名称/IP/备注...";
    static constexpr char kNoHosts[] = "无可用主机";

    JumpHostColumn(HostJumpState &jump, AddState &form, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    RowList *list() const { return m_list; }

private:
    void rebuild();

    HostJumpState &m_jump;
    AddState &m_form;
    QLineEdit *m_search;
    RowList *m_list;
};
