/*
 * Shows the command groups as rows with an edit and a delete button, or an animation with a text
 * when there are none. The service's commandGroups list is the source: its change signal runs
 * rebuild(), which makes the rows anew, so adding, renaming and deleting go through the service
 * and leave the rows alone. The row buttons carry a group id, not the group itself. Deleting first
 * asks the store for commands in the group and stops when it finds some.
 */
#include "view/desktop/term/command/command_label.h"
#include "view/desktop/term/command/command_group.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/repository/save_failure.h"
#include "view/common/lottie_view.h"
#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/term/command/command_group_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kIconSize = 20;
constexpr int kRowHeight = 44;
constexpr int kAnimationSize = 200;

// The object name lets the button be found by findChild(); the button has no parent until the
// caller puts it in a layout.
QToolButton *iconButton(const QString &icon, const QColor &color, const QString &name)
{
    auto *button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(MaterialIcon::icon(icon, color, kIconSize));
    button->setObjectName(name);
    return button;
}
} // namespace

// Members are initialised in the order the class declares them, so m_rows has to stay declared
// before m_rowLayout, which is installed on it.
CommandGroup::CommandGroup(QWidget *parent)
    : QWidget(parent), m_service(Locator::getOrPut<CommandServiceLogic>()), m_scroll(new QScrollArea), m_rows(new QWidget), m_rowLayout(new QVBoxLayout(m_rows))
{
    auto *header = new QHBoxLayout;
    QLabel *title = CommandLabel::make(tr(kTitle), CommandLabel::kHeadingPixels, true);
    header->addWidget(title);
    header->addStretch();
    QToolButton *add = iconButton(QStringLiteral("add"), QColor::fromRgba(CustomAppTheme::kPrimary), QStringLiteral("addGroup"));
    // The empty id makes showGroupDialog() open the dialog for a new group.
    connect(add, &QToolButton::clicked, this, [this] { showGroupDialog(QString()); });
    header->addWidget(add);

    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    m_rowLayout->setAlignment(Qt::AlignTop);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(m_rows);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches the widget's background filling on; earlier, the
    // setting would be lost and the rows would cover the panel's background.
    m_rows->setAutoFillBackground(false);

    m_empty = new QWidget;
    auto *empty = new QVBoxLayout(m_empty);
    auto *animation = new LottieView(QStringLiteral(":/static/img/not_host.json"));
    animation->setFixedSize(kAnimationSize, kAnimationSize);
    empty->addWidget(animation, 0, Qt::AlignHCenter);
    empty->addWidget(new QLabel(tr(kEmptyText)), 0, Qt::AlignHCenter);
    empty->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_empty, 1);
    connect(&m_service.state.commandGroups, &ObservableBase::changed, this, &CommandGroup::rebuild);
    // The groups may be loaded already, with no change signal to come, so the first fill is made
    // by hand.
    rebuild();
}

// Throws away the old rows and builds one per group in the list's order. Nothing is carried over
// from the old rows, so state kept in a row widget would be lost at the next change.
void CommandGroup::rebuild()
{
    // takeAt() hands over the layout item, and deleting the item does not delete its widget, hence
    // the two deletes. Index 0 is right in each round because the remaining items move up.
    while (QLayoutItem *item = m_rowLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto &groups = m_service.state.commandGroups.value();
    // Both views have stretch 1 in the same layout; showing one and hiding the other gives the
    // visible one all the space.
    m_scroll->setVisible(!groups.isEmpty());
    m_empty->setVisible(groups.isEmpty());
    const QColor iconColor = palette().color(QPalette::WindowText);
    for (const CommandServiceLogic::GroupPtr &group : groups) {
        auto *row = new QWidget;
        row->setFixedHeight(kRowHeight);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(6, 0, 0, 0);
        line->addWidget(new QLabel(group->name), 1);
        QToolButton *edit = iconButton(QStringLiteral("edit"), iconColor, QStringLiteral("editGroup"));
        QToolButton *remove = iconButton(QStringLiteral("delete"), iconColor, QStringLiteral("deleteGroup"));
        // The id is copied into the lambda, so the click does not depend on the loop's group
        // pointer.
        connect(edit, &QToolButton::clicked, this, [this, id = group->id] { showGroupDialog(id); });
        connect(remove, &QToolButton::clicked, this, [this, id = group->id] { deleteGroup(id); });
        line->addWidget(edit);
        line->addWidget(remove);
        m_rowLayout->addWidget(row);
    }
}

// An empty id becomes a null group, with which the dialog adds one; otherwise the group is looked
// up at the time of the click.
void CommandGroup::showGroupDialog(const QString &groupId)
{
    (new CommandGroupDialog(groupId.isEmpty() ? nullptr : m_service.getCommandGroupById(groupId), this))->start();
}

// The question goes to the store and not to the list on screen, since that holds the commands of
// the group now open in the panel, which may be another one.
void CommandGroup::deleteGroup(const QString &groupId)
{
    const Result<QList<CommandServiceLogic::CommandPtr>> named = m_service.listCommandByGroupId(groupId);
    // A failed read does not count as "no commands": the group stays and the error is reported.
    if (!named)
        return ErrorHook::report(named.error());
    if (!named.value().isEmpty()) {
        auto *blocked = new QMessageBox(QMessageBox::NoIcon, tr(kDeleteFailedTitle), tr(kDeleteBlockedText), QMessageBox::Ok, this);
        // open() returns at once, so the box cannot live on the stack; it deletes itself when the
        // user closes it.
        blocked->setAttribute(Qt::WA_DeleteOnClose);
        blocked->open();
        return;
    }
    m_service.deleteCommandGroup(groupId, SaveFailure::told());
}
