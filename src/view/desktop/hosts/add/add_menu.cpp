/*
 * Builds a fixed-width column of clickable entries and keeps the marked one in step with the tab
 * index in the logic object. A click only asks the logic to change the tab; the mark moves when
 * the index reports a change, so a change made elsewhere shows here too.
 */
#include "view/desktop/hosts/add/add_menu.h"

#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/add/add_menu_entry.h"
#include "view/desktop/hosts/add/basic_info_content.h"
#include "view/desktop/hosts/add/term_content.h"
#include "view/desktop/hosts/add_tabs/certificate_content.h"
#include "view/desktop/hosts/add_tabs/groups_content.h"
#include "view/desktop/hosts/add_logic.h"

#include <QFrame>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 8;
constexpr int kSpacing = 4;
constexpr qreal kDividerOpacity = 0.4;

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    // The line has no content of its own: it is filled with its palette's Window colour, which is
    // set to the grey below.
    line->setAutoFillBackground(true);
    QColor grey = QColor::fromRgba(CustomAppTheme::kGrey);
    grey.setAlphaF(kDividerOpacity);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, grey);
    line->setPalette(palette);
    return line;
}
} // namespace

AddMenu::AddMenu(AddLogic &logic, QWidget *parent)
    : QWidget(parent), m_logic(logic)
{
    setFixedWidth(kWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kSpacing);
    // The order of these calls gives the tab numbers: these three get 0, 1 and 2, and the two
    // after the divider 3 and 4. A new or moved entry must agree with the numbers AddPage uses.
    for (const char *title : {BasicInfoContent::kTitle, TermContent::kTitle, kJumpTitle})
        layout->addWidget(addEntry(tr(title)));
    layout->addWidget(divider());
    for (const char *title : {GroupsContent::kTitle, CertificateContent::kTitle})
        layout->addWidget(addEntry(tr(title)));
    layout->addStretch();
    connect(&m_logic.tabIndex, &ObservableBase::changed, this, &AddMenu::followTab);
    // The connection reports later changes only, so the first mark is set here.
    followTab();
}

AddMenuEntry *AddMenu::addEntry(const QString &text)
{
    auto *entry = new AddMenuEntry(text);
    // Taken before the append, so the first entry gets 0.
    const int index = int(m_entries.size());
    connect(entry, &AddMenuEntry::clicked, this, [this, index] { m_logic.changeTab(index); });
    m_entries.append(entry);
    return entry;
}

void AddMenu::followTab()
{
    for (int index = 0; index < m_entries.size(); ++index)
        m_entries.at(index)->setSelected(index == m_logic.tabIndex.value());
}
