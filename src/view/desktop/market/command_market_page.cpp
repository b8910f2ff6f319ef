/*
 * Lays out title, search field, category strip, card list and pager in one column, and redraws the
 * last three from the state held by CommandMarketLogic. What the user types or clicks goes to the
 * logic; a change in one of the watched state fields calls back into a show function, which throws
 * away that row's widgets and builds new ones. Widgets of those rows therefore live only until the
 * next redraw and must not be kept. Download and removal pass through a dialog first and reach the
 * logic only once it is accepted.
 */
#include "view/desktop/market/command_market_page.h"

#include "core/common/locator.h"
#include "core/logic/market/command_market_logic.h"
#include "view/common/material_icon.h"
#include "view/desktop/market/command_download_dialog.h"
#include "view/desktop/market/command_market_card.h"
#include "view/desktop/market/command_market_pager_row.h"
#include "view/desktop/market/command_preview_dialog.h"
#include "view/desktop/market/command_remove_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>

namespace {
constexpr double kIdleTextOpacity = 0.6;
constexpr int kSearchIconSize = 20;

// Makes content scroll along one axis only; the bar of the other axis is switched off. The area
// takes ownership of content, and the returned area itself has no parent until a layout adopts it.
QScrollArea *scrolling(QWidget *content, Qt::Orientation orientation)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // The rows inside are rebuilt while the page is open; without this the content widget would
    // keep its old size instead of following its layout.
    area->setWidgetResizable(true);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    const bool sideways = orientation == Qt::Horizontal;
    area->setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(sideways ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    area->setWidget(content);
    return area;
}

QWidget *busyRow()
{
    auto *busy = new QProgressBar;
    // An empty range from 0 to 0 puts the bar into its endless busy animation, as no progress
    // figure is known.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(160, 6);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->addWidget(busy, 0, Qt::AlignCenter);
    return row;
}

// Where the cards would be while the service is out of reach: what happened, and a way to ask again.
QWidget *unreachableRow(QObject *page, const std::function<void()> &retry)
{
    // The page is the context object of the click connection below, so a queued retry is dropped
    // if the page is destroyed before it runs.
    auto *row = new QWidget;
    auto *layout = new QVBoxLayout(row);
    // This stretch and the one at the end hold text and button in the vertical middle. That needs
    // spare height, which the caller gives by adding the row with stretch factor 1.
    layout->addStretch();
    auto *text = new QLabel(CommandMarketPage::kUnreachable.toString());
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *again = new QPushButton(CommandMarketPage::kRetry.toString());
    again->setCursor(Qt::PointingHandCursor);
    // Queued: the retry rebuilds the list, this button with it.
    QObject::connect(again, &QPushButton::clicked, page, retry, Qt::QueuedConnection);
    layout->addWidget(again, 0, Qt::AlignHCenter);
    layout->addStretch();
    return row;
}

// Empties a layout from the front until takeAt() returns null. An item does not own its widget, so
// both are deleted; for a stretch, widget() is null and that delete does nothing. Three cards and
// a stretch take four rounds and delete three widgets. Widgets inside a nested layout would not be
// reached, so these rows hold only widgets and stretches.
void clear(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}
}

CommandMarketPage::CommandMarketPage(QWidget *parent)
    : QWidget(parent)
    , m_logic(Locator::getOrPut<CommandMarketLogic>())
    , m_search(new QLineEdit(this))
    , m_categories(new QHBoxLayout)
    , m_cards(new QVBoxLayout)
    , m_pager(new CommandMarketPagerRow(this))
{
    auto *title = new QLabel(tr(kTitle), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(kTitlePixelSize);
    titleFont.setBold(true);
    title->setFont(titleFont);

    m_search->setPlaceholderText(kSearchHint.toString());
    m_search->setFixedHeight(kSearchHeight);
    m_search->addAction(MaterialIcon::icon(QStringLiteral("search"), palette().color(QPalette::WindowText), kSearchIconSize),
                        QLineEdit::LeadingPosition);
    // Shows the keyword the state already holds when the page is created. This starts no search,
    // because textEdited, unlike textChanged, is emitted only for edits by the user.
    m_search->setText(m_logic.state().keyword.value());
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) { m_logic.searchCommandMarket(text); });

    auto *categoryRow = new QWidget;
    m_categories->setParent(nullptr);
    categoryRow->setLayout(m_categories);
    m_categories->setContentsMargins(0, 0, 0, 0);
    m_categories->setSpacing(kCategorySpacing);
    QScrollArea *categories = scrolling(categoryRow, Qt::Horizontal);
    categories->setFixedHeight(44);

    auto *cardColumn = new QWidget;
    cardColumn->setLayout(m_cards);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(kGap);
    m_list = scrolling(cardColumn, Qt::Vertical);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addSpacing(kTitleGap);
    layout->addWidget(m_search);
    layout->addSpacing(kGap);
    layout->addWidget(categories);
    layout->addSpacing(kGap);
    // The list is the only part with a stretch factor, so it takes the height the other rows leave
    // over.
    layout->addWidget(m_list, 1);
    layout->addSpacing(kGap);
    layout->addWidget(m_pager, 0, Qt::AlignHCenter);

    // Two facts feed the category strip and three feed the list: loading and unreachable count as
    // well as the records, since they decide what stands in for missing cards.
    CommandMarketState &state = m_logic.state();
    connect(&state.classes, &ObservableBase::changed, this, &CommandMarketPage::showCategories);
    connect(&state.classId, &ObservableBase::changed, this, &CommandMarketPage::showCategories);
    connect(&state.records, &ObservableBase::changed, this, &CommandMarketPage::showRecords);
    connect(&state.loading, &ObservableBase::changed, this, &CommandMarketPage::showRecords);
    connect(&state.unreachable, &ObservableBase::changed, this, &CommandMarketPage::showRecords);
    for (ObservableBase *pageFact : {static_cast<ObservableBase *>(&state.current), static_cast<ObservableBase *>(&state.total)})
        connect(pageFact, &ObservableBase::changed, this, &CommandMarketPage::showPager);
    connect(m_pager, &CommandMarketPagerRow::pageChosen, this, [this](int page) { m_logic.jumpToPage(page); });
    // A new page starts at the top of its list.
    connect(&state.current, &ObservableBase::changed, this, [this] { m_list->verticalScrollBar()->setValue(0); });
    // Draw what the state already holds instead of waiting for a first change. This has to follow
    // the creation of m_list, which showRecords() dereferences.
    showCategories();
    showRecords();
    showPager();
}

// Finds the cards through their parent, the column widget inside the scroll area. The list is
// empty while a busy or unreachable row stands in their place, and the pointers are good only
// until the next showRecords().
QList<CommandMarketCard *> CommandMarketPage::cards() const
{
    return m_list->widget()->findChildren<CommandMarketCard *>(QString(), Qt::FindDirectChildrenOnly);
}

// Runs for a new category list and for a new choice alike; the highlight is part of each button's
// style sheet, so moving it means building the buttons again.
void CommandMarketPage::showCategories()
{
    clear(m_categories);
    const CommandMarketState &state = m_logic.state();
    const QString window = palette().color(QPalette::Window).name();
    QColor idle = palette().color(QPalette::WindowText);
    idle.setAlphaF(kIdleTextOpacity);
    for (const CommandMarketClassModel &category : state.classes.value()) {
        auto *button = new QPushButton(category.name);
        button->setCursor(Qt::PointingHandCursor);
        const bool chosen = category.id == state.classId.value();
        // The idle colour is written with its alpha, as plain name() would drop it: black at
        // opacity 0.6 becomes "#99000000", while the chosen blue is the opaque "#2196f3".
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 6px;"
                                             " padding: 6px 14px; }")
                                  .arg(chosen ? QColor::fromRgba(kBlue).name() : window,
                                       chosen ? QStringLiteral("white") : idle.name(QColor::HexArgb)));
        // The id is copied into the handler, because the loop's reference does not outlast this
        // function.
        connect(button, &QPushButton::clicked, this, [this, id = category.id] { m_logic.selectByClassId(id); });
        m_categories->addWidget(button);
    }
    m_categories->addStretch();
}

void CommandMarketPage::showRecords()
{
    clear(m_cards);
    const CommandMarketState &state = m_logic.state();
    QWidget *column = m_list->widget();
    // Loading is tested before unreachable, so while both are set the busy row is shown rather
    // than the message.
    if (state.records.value().isEmpty() && state.loading.value()) {
        m_cards->addWidget(busyRow(), 1);
        return;
    }
    if (state.records.value().isEmpty() && state.unreachable.value()) {
        m_cards->addWidget(unreachableRow(this, [this] { m_logic.retry(); }), 1);
        return;
    }
    for (const CommandMarketModel &record : state.records.value()) {
        auto *card = new CommandMarketCard(record, column);
        // Each handler keeps its own copy of the record, since the loop's reference is gone by the
        // time a card is clicked.
        connect(card, &CommandMarketCard::previewRequested, this, [this, record] { openPreview(record); });
        connect(card, &CommandMarketCard::downloadRequested, this, [this, record] { startDownload(record); });
        connect(card, &CommandMarketCard::removeRequested, this, [this, record] { startRemoval(record); });
        // On leaving, hovered is cleared only if it still names this card. If the pointer moves
        // from card A to B and B's enter is handled first, A's late leave finds B's id and lets it
        // stand.
        connect(card, &CommandMarketCard::hoverChanged, this, [this, id = record.id](bool inside) {
            CommandMarketState &state = m_logic.state();
            if (inside)
                state.hovered.set(id);
            else if (state.hovered.value() == id)
                state.hovered.set(QString());
        });
        m_cards->addWidget(card);
    }
    if (state.loading.value())
        m_cards->addWidget(busyRow());
    // Keeps a short list at the top instead of spreading the cards over the whole height.
    m_cards->addStretch();
}

void CommandMarketPage::showPager()
{
    m_pager->showPages(m_logic.state().current.value(), m_logic.state().totalPages());
}

void CommandMarketPage::openPreview(const CommandMarketModel &record)
{
    (new CommandPreviewDialog(record.content, this))->start();
}

// The logic is asked first, so no dialog opens when a download is not permitted; this method then
// ends without showing anything itself.
void CommandMarketPage::startDownload(const CommandMarketModel &record)
{
    if (!m_logic.mayDownload())
        return;
    auto *dialog = new CommandDownloadDialog(this);
    // start() returns while the dialog is still open, so the handler owns a copy of the record for
    // when the user accepts. A rejected dialog leaves the logic untouched.
    connect(dialog, &QDialog::accepted, this, [this, record] { m_logic.downloadCommand(record); });
    dialog->start();
}

void CommandMarketPage::startRemoval(const CommandMarketModel &record)
{
    // Same pattern as the download: the logic hears of the removal only through accepted.
    auto *dialog = new CommandRemoveDialog(this);
    connect(dialog, &QDialog::accepted, this, [this, record] { m_logic.removeCommand(record); });
    dialog->start();
}
