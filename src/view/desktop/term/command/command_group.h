#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class CommandServiceLogic;

// "分组列表": the command groups with rename and delete, and the add button.
class CommandGroup : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "分组列表";
    static constexpr char kEmptyText[] = "命令分组为空，请创建分组";
    static constexpr char kDeleteFailedTitle[] = "删除失败";
    static constexpr char kDeleteBlockedText[] = "分组下存在命令，无法直接删除";

    explicit CommandGroup(QWidget *parent = nullptr);

    QWidget *rows() const { return m_rows; }
    QWidget *emptyView() const { return m_empty; }

    // Deletes the group unless a stored command still names it.
    void deleteGroup(const QString &groupId);

private:
    void rebuild();
    void showGroupDialog(const QString &groupId);

    CommandServiceLogic &m_service;
    QScrollArea *m_scroll;
    QWidget *m_rows;
    QVBoxLayout *m_rowLayout;
    QWidget *m_empty;
};
