/*
 * Lets the user pick a market category and shares the command under it. The choices come from the
 * state of CommandMarketLogic and are refilled whenever that list changes. Confirming runs
 * share(), which checks the choice, posts the command and accepts the dialog on success; m_pending
 * is set from the request until its reply.
 */
#include "view/desktop/term/command/command_class_dialog.h"

#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/http/command_market_api.h"
#include "core/logic/market/command_market_logic.h"
#include "view/common/dialog_texts.h"

#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The market's pseudo-categories "all" and "mine" hold no shared commands.
bool isPseudoCategory(qint64 id)
{
    return id == 0 || id == 1;
}
} // namespace

CommandClassDialog::CommandClassDialog(std::shared_ptr<CommandModel> command, QWidget *parent)
    : QuestionDialog(tr(kTitle), parent), m_command(std::move(command)), m_categories(new QComboBox)
{
    m_categories->setPlaceholderText(tr(kChoose));
    body()->addWidget(new QLabel(tr(kChoose)));
    body()->addWidget(m_categories);
    addButton(tr(DialogTexts::kCancel), false);
    m_confirm = addButton(tr(DialogTexts::kConfirm), true);
    // The dialog closes only once the service accepted the share.
    disconnect(m_confirm, &QPushButton::clicked, this, nullptr);
    connect(m_confirm, &QPushButton::clicked, this, &CommandClassDialog::share);
    loadCategories();
}

// The market's own list: asked for once, when the market starts, and again only while it is empty.
void CommandClassDialog::loadCategories()
{
    // Has to be read before getOrPut(), after which the logic exists in any case.
    const bool starting = !Locator::find<CommandMarketLogic>();
    CommandMarketLogic &market = Locator::getOrPut<CommandMarketLogic>();
    const ObservableList<CommandMarketClassModel> &classes = market.state().classes;
    connect(&classes, &ObservableBase::changed, this, [this, &classes] { showCategories(classes.value()); });
    showCategories(classes.value());
    if (!starting && classes.value().isEmpty())
        market.loadCommandMarketClass();
}

void CommandClassDialog::showCategories(const QList<CommandMarketClassModel> &classes)
{
    m_categories->clear();
    for (const CommandMarketClassModel &category : classes) {
        // The id travels as item data because skipped entries shift the positions: ids 0, 1 and 5
        // leave one item, at index 0 with data 5.
        if (!isPseudoCategory(category.id))
            m_categories->addItem(category.name, category.id);
    }
    // A refill drops an earlier choice, so share() refuses until the user picks again.
    m_categories->setCurrentIndex(-1);
}

void CommandClassDialog::share()
{
    // A second click while a request is under way does nothing.
    if (m_pending)
        return;
    if (m_categories->currentIndex() < 0) {
        Toast::show(tr(kEmptyTitle), tr(kEmptyText), Toast::Kind::Error);
        return;
    }
    m_pending = true;
    // Name and code are read from the shared command at the moment of sending, not when the dialog
    // opened.
    const QJsonObject body{{"title", m_command->name},
                           {"content", m_command->code},
                           {"share", 1},
                           {"classId", m_categories->currentData().toLongLong()},
                           {"syncCommandId", m_command->id}};
    // The dialog may be destroyed before the reply, so it is reached through a QPointer and tested
    // before each use. The toasts and the market refresh don't need it and run either way.
    CommandMarketApi::shareCommandMarket(body, [self = QPointer(this)](std::optional<ApiEnvelope> reply) {
        // Reset on failure as well, or the share could not be sent again.
        if (self)
            self->m_pending = false;
        if (reply && reply->success()) {
            if (self)
                self->accept();
            Toast::show(tr(kSharedTitle), tr(kSharedText), Toast::Kind::Success);
            // An open market lists the new share.
            if (CommandMarketLogic *market = Locator::find<CommandMarketLogic>())
                market->loadMoreCommandMarket();
            return;
        }
        Toast::show(tr(kFailedTitle), reply ? reply->message() : tr(kNoReplyText), Toast::Kind::Error);
    });
}
