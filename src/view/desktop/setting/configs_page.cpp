/*
 * Assembles the scrolling settings page from a changing part and a fixed part. The group cards
 * come from the configs list and sit together in one widget, which rebuildGroups replaces whenever
 * that list changes. The cards after it are created once and look after their own updates. The
 * constructor registers the services first, then builds the column, and asks for the remote lists
 * last.
 */
#include "view/desktop/setting/configs_page.h"

#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/logic/config/config_groups.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/configs/configs_logic.h"
#include "core/logic/highlight/highlight_service_logic.h"
#include "core/logic/user/user_service_logic.h"
#include "view/desktop/home/caption_buttons.h"
#include "view/look/icon_button.h"
#include "view/desktop/setting/background_card.h"
#include "view/desktop/setting/community_card.h"
#include "view/desktop/setting/partners_card.h"
#include "view/desktop/setting/setting_row.h"
#include "view/desktop/setting/setting_services.h"
#include "view/desktop/setting/themes_card.h"
#include "view/desktop/setting/titled_row.h"
#include "view/desktop/setting/version_card.h"
#include "view/desktop/term/highlight/highlight_settings_page.h"

#include <QVBoxLayout>

namespace {

constexpr int kEditButtonSize = 32;

// Runs in the constructor's initialiser list, ahead of its body, so ConfigServiceLogic is
// registered before the Locator::get calls there and in rebuildGroups look it up.
ConfigsLogic &registeredLogic()
{
    Locator::getOrPut<ConfigServiceLogic>();
    Locator::getOrPut<HighlightServiceLogic>();
    Locator::getOrPut<UserServiceLogic>();
    return SettingServices::configsLogic();
}

} // namespace

ConfigsPage::ConfigsPage(QWidget *parent) : QScrollArea(parent), m_logic(registeredLogic()), m_column(nullptr)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    m_column = new QVBoxLayout(body);
    // The window's caption buttons lie over the page's top: the cards scroll below them.
    setViewportMargins(0, CaptionButtons::kHeight, 0, 0);
    // The viewport margin already takes kHeight off the top, so it is subtracted here: together
    // the two put the first card kTopSpace (30) pixels below the page's edge.
    m_column->setContentsMargins(kMargin, kTopSpace - CaptionButtons::kHeight, kMargin, kMargin);
    m_column->setSpacing(kCardSpacing);
    // An empty widget holds index 0 until rebuildGroups puts the real group column in its place.
    // cards() relies on that index too.
    m_groups = new QWidget;
    m_column->addWidget(m_groups);
    m_column->addWidget(new ThemesCard);
    m_column->addWidget(highlightCard());
    m_column->addWidget(new BackgroundCard(m_logic));
    m_column->addWidget(new CommunityCard(m_logic));
    m_column->addWidget(new PartnersCard(m_logic));
    m_column->addWidget(new VersionCard(m_logic, Locator::get<ConfigServiceLogic>().state.appVersion.value()));
    m_column->addStretch(1);
    setWidget(body);
    viewport()->setAutoFillBackground(false);
    // Only the column itself: the cards paint their own surface from the palette.
    body->setObjectName(QStringLiteral("settingsBody"));
    body->setStyleSheet(QStringLiteral("#settingsBody { background: transparent; }"));
    connect(&Locator::get<ConfigServiceLogic>().state.configs, &ObservableBase::changed, this, &ConfigsPage::rebuildGroups);
    rebuildGroups();
    // By now the community and partner cards are connected to the qrCodes and friends lists, so a
    // change that follows from these calls reaches them.
    m_logic.getQRCodes();
    m_logic.getFriendsLogo();
}

QWidget *ConfigsPage::highlightCard()
{
    auto *card = new TitledCard(tr(kHighlightTitle));
    auto *edit = new IconButton(QStringLiteral("edit"), QSize(kEditButtonSize, kEditButtonSize), card);
    edit->setCursor(Qt::PointingHandCursor);
    connect(edit, &IconButton::clicked, this,
            [this] { HighlightSettingsPage::showDialog(this, HighlightSettingsPage::kHeightFromSettings); });
    card->content()->addWidget(new TitledRow(tr(kHighlightTitle), tr(kHighlightText), edit));
    return card;
}

// Builds a whole new column and then swaps it in, without matching old rows to new items. A
// SettingRow reads its item while it is being built, so new values need new rows.
void ConfigsPage::rebuildGroups()
{
    auto *groups = new QWidget;
    auto *column = new QVBoxLayout(groups);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCardSpacing);
    for (const ConfigGroups::Group &group : ConfigGroups::of(Locator::get<ConfigServiceLogic>().state.configs.value())) {
        // The group's own name serves as the translation key. The temporary UTF-8 bytes live until
        // the end of the full expression, which is long enough for tr() to read them.
        auto *card = new TitledCard(tr(group.name.toUtf8().constData()));
        for (const std::shared_ptr<ConfigItem> &item : group.items)
            card->content()->addWidget(new SettingRow(item));
        column->addWidget(card);
    }
    // The click that changed a setting may come from a row of the old cards.
    m_column->replaceWidget(m_groups, groups);
    // Taken out of the layout, the old column is still a child of the page and would stay visible
    // until the event loop deletes it.
    m_groups->hide();
    m_groups->deleteLater();
    m_groups = groups;
}

// Index 0 of the column is the group widget, so its cards are listed one by one and the second
// loop starts at 1. The closing stretch has no widget and is passed over. Three groups give 3 + 6
// = 9 cards.
QList<QWidget *> ConfigsPage::cards() const
{
    QList<QWidget *> all;
    for (QWidget *card : m_groups->findChildren<TitledCard *>(Qt::FindDirectChildrenOnly))
        all.append(card);
    for (int index = 1; index < m_column->count(); ++index) {
        if (QWidget *card = m_column->itemAt(index)->widget())
            all.append(card);
    }
    return all;
}
