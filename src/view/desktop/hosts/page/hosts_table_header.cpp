/*
 * Builds the header cells and ties the two icon buttons to the shared logic. A click only calls
 * HostsLogic; the eye does not switch its own icon, but waits for hideAddress to change and then
 * reads it in followHidden(). The icon therefore stays right when something else changes that
 * state.
 */
#include "view/desktop/hosts/page/hosts_table_header.h"

#include "view/look/icon_button.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/hosts/page/elided_label.h"
#include "view/desktop/hosts/page/hosts_columns.h"

#include <QCoreApplication>
#include <QHBoxLayout>

namespace {
constexpr QSize kIconButtonSize{24, 24};

QWidget *title(const char *text)
{
    // Looked up at run time in the "HostsTable" context, which is where translations of these
    // titles have to be filed.
    auto *label = new ElidedLabel(QCoreApplication::translate("HostsTable", text));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A title followed by its icon button.
QWidget *titleWith(const char *text, IconButton *button)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *label = title(text);
    // Maximum stops the label from growing past its text, so the button follows directly and the
    // stretch takes the rest of the cell.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    layout->addWidget(label);
    layout->addWidget(button);
    layout->addStretch();
    return cell;
}
} // namespace

HostsTableHeader::HostsTableHeader(HostsLogic &logic, QWidget *parent)
    : QWidget(parent),
      m_logic(logic),
      m_eye(new IconButton(QString(), kIconButtonSize, nullptr)),
      m_refresh(new IconButton(QStringLiteral("refresh"), kIconButtonSize, nullptr))
{
    setFixedHeight(kHeight);
    HostsColumns::layOut(this, {title(kName), titleWith(kAddress, m_eye), title(kRemark), title(kLastConnection),
                                titleWith(kPing, m_refresh), title(kGroup), title(kActions)});
    connect(m_eye, &IconButton::clicked, this, [this] { m_logic.toggleHideAddress(); });
    connect(m_refresh, &IconButton::clicked, this, [this] { m_logic.refreshPing(); });
    connect(&m_logic.state().hideAddress, &ObservableBase::changed, this, &HostsTableHeader::followHidden);
    // The eye was created with an empty icon name; this gives it the first real one.
    followHidden();
}

void HostsTableHeader::followHidden()
{
    m_eye->setIconName(m_logic.state().hideAddress.value() ? QStringLiteral("visibility_off")
                                                           : QStringLiteral("visibility"));
}
