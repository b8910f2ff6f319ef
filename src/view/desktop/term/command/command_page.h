#pragma once

#include "core/model/command_model.h"

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <memory>

class CommandListModel;
class CommandLogic;
class CommandServiceLogic;
class QLabel;
class QListView;

class QStackedLayout;
class QVBoxLayout;

// The command library in the tool panel: its groups at the root, the commands of the current
// group, a click sends a command, a secondary click opens edit, delete and share.
class CommandPage : public QWidget
{
    Q_OBJECT
public:
    using CommandPtr = std::shared_ptr<CommandModel>;
    static constexpr char kTitle[] = "快捷命令";
    static constexpr char kCreateTip[] = "创建命令";
    static constexpr char kBackText[] = "返回上一级";
    static constexpr char kEmptyText[] = "你还没有添加快捷命令";
    static constexpr char kEditText[] = "编辑";
    static constexpr char kDeleteText[] = "删除";
    static constexpr char kShareText[] = "分享命令市场";
    static constexpr char kDeleteFailedTitle[] = "删除失败";
    static constexpr char kDeleteSignInText[] = "请先登录，再进行删除命令操作";

    explicit CommandPage(QWidget *parent = nullptr);

    QListView *commandList() const { return m_commands; }
    QWidget *backRow() const { return m_backRow; }
    QWidget *groupRows() const { return m_groups; }
    QWidget *emptyView() const { return m_empty; }
    // The menu of the latest secondary click, while it is open.
    QMenu *openMenu() const { return m_menu; }

    void deleteCommand(const CommandPtr &command);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildBackRow();
    QWidget *buildEmptyView();
    void rebuild();
    void rebuildGroups();
    void popUpMenu(const CommandPtr &command);
    void openEditor(const CommandPtr &command);

    CommandServiceLogic &m_service;
    CommandLogic &m_logic;
    CommandListModel *m_model;
    QWidget *m_backRow;
    QLabel *m_backTitle;
    QWidget *m_groups;
    QVBoxLayout *m_groupLayout;
    QListView *m_commands;
    QWidget *m_content;
    QWidget *m_empty;
    QStackedLayout *m_pages;
    QPointer<QMenu> m_menu;
    // Set when the secondary button alone of a mouse went down on a row.
    bool m_secondaryPress = false;
    QPoint m_releasePosition;
};
