/*
 * Shows the highlight rules as a scrolling list of cards with an add button floating over the
 * bottom right corner. Changes travel in a circle: a card's menu or the edit dialog goes to the
 * highlight service, its observable list reports the change, and rebuild() replaces all the cards.
 * The add button is in no layout, so resizeEvent() has to place it.
 */
#include "view/desktop/term/highlight/highlight_settings_page.h"

#include "core/common/locator.h"
#include "core/logic/highlight/highlight_service_logic.h"
#include "view/common/glass_dialog.h"
#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/term/highlight/highlight_edit_dialog.h"
#include "view/desktop/term/highlight/highlight_rule_card.h"

#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kTitlePixels = 18;
constexpr int kCardGap = 10;
constexpr int kAddSize = 48;
constexpr int kAddIconSize = 26;
constexpr int kAddMargin = 8;
const QString kAddStyle = QStringLiteral("QToolButton { background: %1; border-radius: %2px; }");

} // namespace

HighlightSettingsPage *HighlightSettingsPage::showDialog(QWidget *parent, int height)
{
    auto *page = new HighlightSettingsPage;
    GlassDialog::showNewDialogOver(parent, false, page, kWidth, height);
    return page;
}

HighlightSettingsPage::HighlightSettingsPage(QWidget *parent)
    : QWidget(parent)
    , m_highlights(Locator::getOrPut<HighlightServiceLogic>())
    , m_cards(new QVBoxLayout)
    , m_add(new QToolButton(this))
{
    auto *title = new QLabel(tr(kTitle));
    QFont font = title->font();
    font.setPixelSize(kTitlePixels);
    font.setBold(true);
    title->setFont(font);

    auto *list = new QWidget;
    list->setLayout(m_cards);
    // Leaves 48 + 8 = 56 px free under the last card, the strip the floating button covers, so
    // that card can be scrolled clear of it.
    m_cards->setContentsMargins(0, 0, 0, kAddSize + kAddMargin);
    m_cards->setSpacing(kCardGap);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget() turns this property on for the widget it takes, so switching it off
    // has to come after that call.
    list->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addSpacing(kCardGap);
    layout->addWidget(scroll, 1);

    m_add->setFixedSize(kAddSize, kAddSize);
    // A radius of half the side, 48 / 2 = 24, turns the square button into a circle.
    m_add->setStyleSheet(kAddStyle.arg(QColor::fromRgba(CustomAppTheme::kPrimary).name()).arg(kAddSize / 2));
    m_add->setIcon(MaterialIcon::icon(QStringLiteral("add"), Qt::white, kAddIconSize));
    m_add->setIconSize(QSize(kAddIconSize, kAddIconSize));
    m_add->raise();
    connect(m_add, &QToolButton::clicked, this, [] { HighlightEditDialog::showAdd(); });

    connect(&m_highlights.state.highlights, &ObservableBase::changed, this, &HighlightSettingsPage::rebuild);
    // The signal reports later changes only, so the rules already present are shown by this first
    // call.
    rebuild();
}

void HighlightSettingsPage::rebuild()
{
    // Later, since the card whose menu asked for the change may still be in its handler.
    while (QLayoutItem *item = m_cards->takeAt(0)) {
        // The stretch at the end of the list is an item without a widget; for it only the item is
        // deleted.
        if (QWidget *card = item->widget()) {
            // The card lives on until the event loop deletes it, and out of the layout it would
            // stay visible among the new cards.
            card->hide();
            card->deleteLater();
        }
        delete item;
    }
    for (const std::shared_ptr<HighlightModel> &rule : m_highlights.state.highlights.value()) {
        auto *card = new HighlightRuleCard(rule);
        connect(card, &HighlightRuleCard::editRequested, this, [](const HighlightModel &edited) {
            HighlightEditDialog::showEdit(edited);
        });
        connect(card, &HighlightRuleCard::deleteRequested, this,
                [this](const QString &id) { m_highlights.deleteHighlight(id); });
        m_cards->addWidget(card);
    }
    // Takes the spare height, so a few cards stay together at the top.
    m_cards->addStretch();
}

void HighlightSettingsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeAddButton();
}

void HighlightSettingsPage::placeAddButton()
{
    // In a page of 500 x 700 the button's top left corner goes to 500 - 48 - 8 = 444 and 700 - 48
    // - 8 = 644.
    m_add->move(width() - kAddSize - kAddMargin, height() - kAddSize - kAddMargin);
    m_add->raise();
}
