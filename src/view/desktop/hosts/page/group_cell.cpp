/*
 * Resolves a group's colour and name once, at construction, and lays them out as a dot followed by
 * a name that may be cut.
 */
#include "view/desktop/hosts/page/group_cell.h"

#include "core/model/group_model.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/page/elided_label.h"
#include "view/desktop/hosts/page/group_dot.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

GroupCell::GroupCell(const GroupModel *group, QWidget *parent) : QWidget(parent)
{
    const QColor stored = group ? GroupDot::colorOf(group->color, true) : QColor();
    // A missing group and a colour text that does not parse both arrive here as an invalid colour;
    // the latter still keeps its own name.
    m_color = stored.isValid() ? stored : QColor::fromRgba(CustomAppTheme::kPrimary);
    const QString name = group ? group->name : QCoreApplication::translate("HostsTable", kDefaultName);
    auto *dot = new QLabel(this);
    dot->setPixmap(GroupDot::pixmap(m_color, kDotSize));
    m_name = new ElidedLabel(name, false, this);
    // ElidedLabel reports a minimum width of 0, so without this a narrow column could squeeze the
    // name away.
    m_name->setMinimumWidth(kNameMinWidth);
    m_name->setMaximumWidth(kNameMaxWidth);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dot);
    layout->addWidget(m_name, 1);
    layout->addStretch();
}

QString GroupCell::name() const
{
    return m_name->text();
}
