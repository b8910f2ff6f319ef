#include "view/desktop/user/user_info.h"

#include "core/common/locator.h"
#include "core/logic/user/user_service_logic.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kNamePixelSize = 20;
}

UserInfo::UserInfo(QWidget *parent) : QWidget(parent), m_name(new QLabel(this))
{
    QFont font = m_name->font();
    font.setPixelSize(kNamePixelSize);
    font.setBold(true);
    m_name->setFont(font);
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_name, 0, Qt::AlignHCenter | Qt::AlignTop);
    column->addStretch(1);
    connect(&Locator::getOrPut<UserServiceLogic>().state.user, &ObservableBase::changed, this, &UserInfo::refresh);
    refresh();
}

QString UserInfo::name() const
{
    return m_name->text();
}

void UserInfo::refresh()
{
    const auto &user = Locator::getOrPut<UserServiceLogic>().state.user.value();
    m_name->setText(user ? user->name.value_or(QString()) : QString());
}
