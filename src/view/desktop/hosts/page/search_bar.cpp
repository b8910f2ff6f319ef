/*
 * Links the group drop-down and the search field to the state in HostsLogic. Choosing a group or
 * typing calls the logic, and a changed filter comes back through followFilter(). When the groups
 * change, fillGroups() builds the items anew and then calls followFilter() to restore the
 * selection.
 */
#include "view/desktop/hosts/page/search_bar.h"

#include "core/common/locator.h"
#include "core/logic/group/group_service_logic.h"
#include "view/common/material_icon.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/hosts/page/group_chooser.h"
#include "view/desktop/hosts/page/group_dot.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {
QString translated(const char *text)
{
    return QCoreApplication::translate("SearchBar", text);
}
} // namespace

SearchBar::SearchBar(QWidget *parent)
    : QWidget(parent),
      m_logic(Locator::getOrPut<HostsLogic>()),
      m_groupService(Locator::getOrPut<GroupServiceLogic>()),
      m_groups(new GroupChooser),
      m_search(new QLineEdit)
{
    m_groups->setPlaceholderText(translated(kAllGroups));
    m_groups->setFixedWidth(kGroupsWidth);
    m_groups->setIconSize(QSize(kIconSize, kIconSize));
    m_search->setPlaceholderText(translated(kSearchHint));
    const QColor hint = palette().color(QPalette::PlaceholderText);
    m_search->addAction(MaterialIcon::icon(QStringLiteral("search"), hint, kIconSize), QLineEdit::LeadingPosition);
    // Done before textChanged is connected, so restoring the stored text does not count as typing.
    m_search->setText(m_logic.state().searchText.value());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_groups);
    layout->addWidget(m_search, 1);

    fillGroups();
    connect(&m_groupService.state.groups, &ObservableBase::changed, this, &SearchBar::fillGroups);
    connect(&m_logic.state().groupFilter, &ObservableBase::changed, this, &SearchBar::followFilter);
    // The activated signal comes from a user's choice only, not from setCurrentIndex(), so
    // followFilter() cannot trigger another chooseGroup().
    connect(m_groups, &QComboBox::activated, this,
            [this](int index) { m_logic.chooseGroup(m_groups->itemData(index).toString()); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_logic.typeSearch(text); });
}

void SearchBar::fillGroups()
{
    // Clearing and adding items moves the current index; the blocker holds back the combo box's
    // signals until this method returns.
    const QSignalBlocker quiet(m_groups);
    m_groups->clear();
    const QColor icon = palette().color(QPalette::WindowText);
    // Each item carries its filter value as data, here the one for all groups and below the
    // group's id. The click handler and followFilter() both rely on that.
    m_groups->addItem(MaterialIcon::icon(QStringLiteral("filter_list"), icon, kIconSize), translated(kAllGroups),
                      QString(HostsState::kAllGroups));
    for (const GroupServiceLogic::Ptr &group : m_groupService.state.groups.value())
        m_groups->addItem(GroupDot::pixmap(GroupDot::colorOf(group->color, false), kDotSize), group->name, group->id);
    // The selection was lost with the old items, so it is looked up again by value, not by its
    // former position.
    followFilter();
}

void SearchBar::followFilter()
{
    const QSignalBlocker quiet(m_groups);
    // If the filter names a group that is not in the list, findData() gives -1, which leaves
    // nothing selected.
    m_groups->setCurrentIndex(m_groups->findData(m_logic.state().groupFilter.value()));
}
