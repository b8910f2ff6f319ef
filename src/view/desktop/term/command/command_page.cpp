/*
 * Shows the command library: a header with an add button, a back row inside a group, and below it
 * the group rows and the command list, or an empty view. Changes of the commands, the groups, the
 * current group or its name all run rebuild(), so a click on a row or on the back row sets the
 * state through CommandLogic and the page follows. The list's mouse events pass through
 * eventFilter(), which opens the send window or the context menu. Editor and send window get their
 * command from CommandLogic, set just before they open.
 */
#include "view/desktop/term/command/command_page.h"

#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/http/command_market_api.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/user/user_service_logic.h"
#include "view/common/lottie_view.h"
#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/term/command/add_command.h"
#include "view/desktop/term/command/command_label.h"
#include "view/desktop/term/command/command_list_model.h"
#include "view/desktop/term/command/command_logic.h"
#include "view/desktop/term/command/command_row_delegate.h"
#include "view/desktop/term/command/command_share_flow.h"
#include "core/logic/command/command_view_state.h"
#include "core/logic/repository/save_failure.h"
#include "view/desktop/term/command/use_command.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 8;
constexpr int kIconSize = 20;
constexpr int kRowHeight = 44;
constexpr int kAnimationSize = 200;
// Space above the animation as a share of the window's width: 40 pixels at 1000.
constexpr double kAnimationTopShare = 0.04;
constexpr int kMenuIconSize = 18;
const QString kMenuStyle = QStringLiteral("QMenu::item { min-height: 48px; padding: 0 28px 0 12px; }");

QLabel *iconLabel(const QString &name, int size)
{
    auto *icon = new QLabel;
    icon->setPixmap(MaterialIcon::pixmap(name, QColor::fromRgba(CustomAppTheme::kPrimary), size));
    // The icon lies on a push button and would otherwise take the clicks meant for it.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    return icon;
}
} // namespace

// Initialisation follows the order of declaration in the class: m_service has to come before
// m_model, and m_groups before m_groupLayout, which are built from them.
CommandPage::CommandPage(QWidget *parent)
    : QWidget(parent),
      m_service(Locator::getOrPut<CommandServiceLogic>()),
      m_logic(Locator::getOrPut<CommandLogic>()),
      m_model(new CommandListModel(m_service.state, this)),
      m_groups(new QWidget),
      m_groupLayout(new QVBoxLayout(m_groups)),
      m_commands(new QListView),
      m_content(new QWidget),
      m_pages(new QStackedLayout)
{
    Locator::getOrPut<UserServiceLogic>();
    // Both have to exist before the rebuild() below, which shows, hides and fills them.
    m_backRow = buildBackRow();
    m_empty = buildEmptyView();
    m_groupLayout->setContentsMargins(0, 0, 0, 0);
    m_groupLayout->setSpacing(0);
    m_commands->setModel(m_model);
    m_commands->setItemDelegate(new CommandRowDelegate(m_commands));
    m_commands->setFrameShape(QFrame::NoFrame);
    // All rows are taken to be as high as the first, which spares measuring each; a delegate with
    // rows of differing height would be laid out wrongly.
    m_commands->setUniformItemSizes(true);
    m_commands->setMouseTracking(true);
    m_commands->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_commands->viewport()->setAutoFillBackground(false);
    // Mouse events of a list view arrive at its viewport, so a filter on the view itself would not
    // see them.
    m_commands->viewport()->installEventFilter(this);

    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addWidget(m_groups);
    content->addWidget(m_commands, 1);
    m_pages->addWidget(m_content);
    m_pages->addWidget(m_empty);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(buildHeader());
    layout->addWidget(m_backRow);
    layout->addLayout(m_pages, 1);

    // Without one of these the page would go stale: the first two fill the lists, the id decides
    // on back row and group rows, and the name is the back row's title.
    for (ObservableBase *changes : std::initializer_list<ObservableBase *>{
             &m_service.state.commands, &m_service.state.commandGroups, &m_logic.state.currentGroupId,
             &m_logic.currentGroupName})
        connect(changes, &ObservableBase::changed, this, &CommandPage::rebuild);
    rebuild();
}

QWidget *CommandPage::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(4, 0, 0, 4);
    row->addWidget(CommandLabel::make(tr(kTitle), CommandLabel::kHeadingPixels, true));
    row->addStretch();
    auto *create = new QToolButton;
    create->setAutoRaise(true);
    create->setToolTip(tr(kCreateTip));
    create->setIcon(MaterialIcon::icon(QStringLiteral("add"), QColor::fromRgba(CustomAppTheme::kPrimary), kIconSize));
    create->setObjectName(QStringLiteral("createCommand"));
    connect(create, &QToolButton::clicked, this, [this] { openEditor(nullptr); });
    row->addWidget(create);
    return header;
}

// The labels are children of the button and let the mouse through, so the whole row works as one
// button. The title stays empty here; rebuild() fills it in.
QWidget *CommandPage::buildBackRow()
{
    auto *back = new QPushButton;
    back->setFlat(true);
    back->setMinimumHeight(kRowHeight + 8);
    auto *row = new QHBoxLayout(back);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(iconLabel(QStringLiteral("arrow_back"), kIconSize));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_backTitle = CommandLabel::make(QString(), 14, true);
    texts->addWidget(m_backTitle);
    QLabel *hint = CommandLabel::make(tr(kBackText), 12, false);
    hint->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    texts->addWidget(hint);
    row->addLayout(texts, 1);
    // The root has no name of its own, so the title is emptied together with the change of group.
    connect(back, &QPushButton::clicked, this, [this] { m_logic.enterGroup(QString(CommandLogic::kRootGroup), QString()); });
    return back;
}

QWidget *CommandPage::buildEmptyView()
{
    auto *empty = new QWidget;
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(0, 0, 0, 0);
    // Taken once, from the window's width during construction; later resizing does not change it.
    column->addSpacing(int(window()->width() * kAnimationTopShare));
    auto *animation = new LottieView(QStringLiteral(":/static/img/normal_host.json"));
    animation->setFixedSize(kAnimationSize, kAnimationSize);
    column->addWidget(animation, 0, Qt::AlignHCenter);
    QLabel *text = CommandLabel::make(tr(kEmptyText), 14, false);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch();
    return empty;
}

// Brings every part of the page in line with the state and can be called at any time after
// construction. It may run several times for one step, as entering a group changes the id, the
// name and then the commands.
void CommandPage::rebuild()
{
    const bool atRoot = m_logic.state.currentGroupId.value() == CommandLogic::kRootGroup;
    m_backRow->setVisible(!atRoot);
    m_backTitle->setText(m_logic.currentGroupName.value());
    // The empty view is for a library with neither groups nor commands listed. Inside a group
    // without commands the group list is still filled, so the content page stays, with the back
    // row over a blank list.
    const bool any = !m_service.state.commandGroups.value().isEmpty() || !m_service.state.commands.value().isEmpty();
    m_pages->setCurrentWidget(any ? m_content : m_empty);
    m_groups->setVisible(atRoot);
    rebuildGroups();
}

void CommandPage::rebuildGroups()
{
    // The layout item does not own its widget, so both are deleted.
    while (QLayoutItem *item = m_groupLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Groups are not nested: inside one there are no group rows to build, and the old ones are
    // already gone.
    if (m_logic.state.currentGroupId.value() != CommandLogic::kRootGroup)
        return;
    for (const CommandServiceLogic::GroupPtr &group : m_service.state.commandGroups.value()) {
        auto *row = new QPushButton;
        row->setFlat(true);
        row->setFixedHeight(kRowHeight);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(10, 0, 10, 0);
        line->setSpacing(10);
        line->addWidget(iconLabel(QStringLiteral("folder"), kIconSize + 2));
        line->addWidget(CommandLabel::make(group->name, 14, false), 1);
        // Id and name are copied, so the click does not depend on the group object the row was
        // built from.
        connect(row, &QPushButton::clicked, this, [this, id = group->id, name = group->name] { m_logic.enterGroup(id, name); });
        m_groupLayout->addWidget(row);
    }
}

// Returns false for the viewport's events, so the list view still handles them itself. The press
// decides whether the menu is due, and the release acts on the command under the pointer.
bool CommandPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_commands->viewport())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        // Presses made up from touch, or coming from a device other than a mouse, do not count as
        // a right click.
        const bool mouse = press->source() == Qt::MouseEventNotSynthesized &&
                           press->pointingDevice()->type() == QInputDevice::DeviceType::Mouse;
        // buttons() holds all the buttons that are down, so the right one has to be pressed alone:
        // with the left held too the value is 1 + 2 = 3, not 2.
        m_secondaryPress = mouse && press->buttons() == Qt::RightButton;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *release = static_cast<QMouseEvent *>(event);
        const CommandPtr command = m_model->commandAt(m_commands->indexAt(release->position().toPoint()).row());
        // Released on blank space below the rows. The flag may stay set here; the next press event
        // sets it anew.
        if (!command)
            return false;
        if (m_secondaryPress) {
            m_secondaryPress = false;
            m_releasePosition = release->globalPosition().toPoint();
            popUpMenu(command);
        } else if (release->button() == Qt::LeftButton) {
            // Has to be set before the window opens, as the window fills in this command.
            m_logic.useCommand.set(command);
            UseCommand::showDialog();
        }
    }
    return false;
}

// The actions hold the command by shared pointer, so it stays alive even when the list is reloaded
// while the menu is open.
void CommandPage::popUpMenu(const CommandPtr &command)
{
    // One menu at a time: a former one still held is deleted before its place is taken.
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu->setStyleSheet(kMenuStyle);
    const QColor iconColor = palette().color(QPalette::WindowText);
    m_menu->addAction(MaterialIcon::icon(QStringLiteral("edit"), iconColor, kMenuIconSize), tr(kEditText), this,
                      [this, command] { openEditor(command); });
    m_menu->addAction(MaterialIcon::icon(QStringLiteral("delete"), iconColor, kMenuIconSize), tr(kDeleteText), this,
                      [this, command] { deleteCommand(command); });
    m_menu->addAction(MaterialIcon::icon(QStringLiteral("share"), iconColor, kMenuIconSize), tr(kShareText), this,
                      [this, command] { CommandShareFlow::start(this, command); });
    m_menu->popup(m_releasePosition);
}

// Null opens the form for a new command. Both values have to be set before the dialog is built,
// because the form reads editCommand in its constructor; the tab is set back in case the last
// visit ended on the groups.
void CommandPage::openEditor(const CommandPtr &command)
{
    m_logic.editCommand.set(command);
    m_logic.changeAddSelectedTab(CommandLogic::kCommandTab);
    AddCommand::showDialog();
}

// Needs a signed-in user and shows a warning otherwise. The command is removed from the store
// first, and the market is told after that has succeeded.
void CommandPage::deleteCommand(const CommandPtr &command)
{
    if (!Locator::getOrPut<UserServiceLogic>().isLogin()) {
        Toast::show(tr(kDeleteFailedTitle), tr(kDeleteSignInText), Toast::Kind::Warning);
        return;
    }
    // Nothing of the panel is captured: the steps finish also when it has closed meanwhile.
    const QString id = command->id;
    m_service.deleteCommand(id, [id](Status deleted) {
        // A failed deletion ends here: the command is still stored, so neither the list nor the
        // market entry may change.
        if (!deleted)
            return SaveFailure::show(deleted);
        Locator::get<CommandLogic>().refetchCurrentGroup();
        CommandMarketApi::unUseCommandMarket(id, {});
    });
}
