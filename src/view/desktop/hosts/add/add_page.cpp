/*
 * Shows a host editor with a menu on the left, the chosen tab on the right and two save buttons
 * below it. The logic object holds the tab index, the form state and the saving flag; menu and
 * buttons call into it, and the page follows its changes. One tab widget exists at a time and is
 * built anew at each switch, so input that must survive a switch cannot live in the widget alone.
 */
#include "view/desktop/hosts/add/add_page.h"

#include "view/common/dialog_texts.h"
#include "view/common/glass_dialog.h"
#include "view/desktop/hosts/add/add_menu.h"
#include "view/desktop/hosts/add/basic_info_content.h"
#include "view/desktop/hosts/add/term_content.h"
#include "view/desktop/hosts/add_tabs/certificate_content.h"
#include "view/desktop/hosts/add_tabs/groups_content.h"
#include "view/desktop/hosts/add_tabs/host_jump_page.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {
// These are entry positions in AddMenu, counted from 0. The basic tab has no name here, as
// buildTab treats it as the default.
enum Tab { kTermTab = 1, kJumpTab = 2, kGroupsTab = 3, kCertificatesTab = 4 };
constexpr int kButtonGap = 8;
} // namespace

// The menu reads the tab index while it is being built, so m_logic has to be declared before
// m_menu in the class.
AddPage::AddPage(const QString &hostId, QWidget *parent)
    : QWidget(parent),
      m_menu(new AddMenu(m_logic)),
      m_right(new QVBoxLayout),
      m_save(new QPushButton(tr(DialogTexts::kSave))),
      m_saveAndConnect(new QPushButton(tr(kSaveAndConnectText)))
{
    // The QPointer turns null when the page is deleted, so a close requested after that does
    // nothing.
    m_logic.close = [page = QPointer<AddPage>(this)] {
        if (page)
            page->window()->close();
    };
    // An empty id skips this step and leaves the logic in its starting state.
    if (!hostId.isEmpty()) {
        m_logic.state().id.set(hostId);
        m_logic.edit();
    }
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(kButtonGap);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_saveAndConnect);
    m_right->setContentsMargins(kTabMargin, kTabMargin, kTabMargin, kTabMargin);
    m_right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_menu);
    layout->addLayout(m_right, 1);
    connect(m_save, &QPushButton::clicked, this, [this] { m_logic.saveHost(false); });
    connect(m_saveAndConnect, &QPushButton::clicked, this, [this] { m_logic.saveHost(true); });
    connect(&m_logic.tabIndex, &ObservableBase::changed, this, &AddPage::followTab);
    // Both buttons are disabled while a save runs, so a second click cannot start another.
    connect(&m_logic.saving, &ObservableBase::changed, this, [this] {
        for (QPushButton *button : {m_save, m_saveAndConnect})
            button->setEnabled(!m_logic.saving.value());
    });
    // Builds the first tab, since the connection above reacts to later changes only.
    followTab();
}

void AddPage::showDialog(const QString &hostId)
{
    // The window the dialog opens over, as the shared dialog picks it.
    const QWidget *window = GlassDialog::hostWindow();
    // With no window to open over, the shares are taken from the primary screen.
    const QSizeF area = window ? window->size() : QApplication::primaryScreen()->availableSize();
    GlassDialog::showNewDialog(false, new AddPage(hostId), area.width() * kWidthShare, area.height() * kHeightShare, 0);
}

void AddPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().window());
    painter.drawRoundedRect(rect(), kRadius, kRadius);
}

QWidget *AddPage::buildTab(int index)
{
    switch (index) {
    case kTermTab:
        return new TermContent(m_logic);
    case kJumpTab:
        return new HostJumpPage(m_logic.state());
    // This tab and the next are built without the logic or its state, unlike the other three.
    case kGroupsTab:
        return new GroupsContent;
    case kCertificatesTab:
        return new CertificateContent;
    default:
        return new BasicInfoContent(m_logic);
    }
}

void AddPage::followTab()
{
    const int index = m_logic.tabIndex.value();
    // Deleting the old tab also takes it out of the layout, so index 0 is again the place above
    // the buttons.
    delete m_tab;
    m_tab = buildTab(index);
    // The stretch gives the tab all the height that the button row leaves.
    m_right->insertWidget(0, m_tab, 1);
    // Tabs from kFirstStoringTab on show neither save button; going back to a lower index brings
    // both back.
    const bool editsForm = index < kFirstStoringTab;
    m_save->setVisible(editsForm);
    m_saveAndConnect->setVisible(editsForm);
}
