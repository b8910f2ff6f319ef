/*
 * Fills a clickable host list from the stored hosts and the search text. Typing writes the keyword
 * observable, and a change of the keyword or of the host state runs rebuild, which hands new
 * groups to the model. A click goes the other way: connectRow asks the model for the host at that
 * row, then shows a toast and opens a terminal session through HostsLogic.
 */
#include "view/desktop/term/page/fast_connect_widget.h"

#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/logic/host/host_service_logic.h"
#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/term/page/fast_connect_delegate.h"
#include "view/desktop/term/page/fast_connect_model.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

namespace {
constexpr int kSearchHeight = 40;
constexpr int kSearchIconSize = 20;
constexpr int kListPadding = 8;
const QString kSearchStyle = QStringLiteral(
    "QLineEdit { border: 1px solid rgba(158, 158, 158, 0.6); border-radius: 12px; padding: 8px 12px; font-size: 14px;"
    " background: transparent; }"
    "QLineEdit:focus { border-color: #2B64F6; }");
} // namespace

FastConnectWidget::FastConnectWidget(QWidget *parent)
    : QWidget(parent),
      m_hosts(Locator::find<HostServiceLogic>()),
      m_search(new QLineEdit),
      m_list(new QListView),
      m_model(new FastConnectModel(this))
{
    m_search->setFixedHeight(kSearchHeight);
    m_search->setPlaceholderText(tr(kSearchHint));
    m_search->setClearButtonEnabled(true);
    m_search->setStyleSheet(kSearchStyle);
    m_search->addAction(MaterialIcon::icon(QStringLiteral("search"), QColor::fromRgba(CustomAppTheme::kGrey), kSearchIconSize),
                        QLineEdit::LeadingPosition);

    m_list->setModel(m_model);
    m_list->setItemDelegate(new FastConnectDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // Qt reports pointer moves with no button held only when tracking is on.
    m_list->setMouseTracking(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setAutoFillBackground(false);
    // The viewport is a widget with a background of its own, so clearing the list's fill is not
    // enough to let the parent show through.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->setContentsMargins(kListPadding, 0, kListPadding, 0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The field and the list were created without a parent; placing them in layouts installed on
    // this widget makes it their owner.
    auto *search = new QVBoxLayout;
    search->setContentsMargins(12, 10, 12, 4);
    search->addWidget(m_search);
    layout->addLayout(search);
    auto *list = new QVBoxLayout;
    list->setContentsMargins(kListPadding, 0, kListPadding, 0);
    list->addWidget(m_list);
    layout->addLayout(list, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_keyword.set(text); });
    connect(&m_keyword, &ObservableBase::changed, this, &FastConnectWidget::rebuild);
    // The service may be absent, so the pointer is tested here and again in rebuild.
    if (m_hosts)
        connect(&m_hosts->state.hosts, &ObservableBase::changed, this, &FastConnectWidget::rebuild);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { connectRow(index.row()); });
    // The connections report later changes only, so the first fill is made by hand.
    rebuild();
}

void FastConnectWidget::rebuild()
{
    // A row number taken before this call may stand for another host after it.
    m_model->setGroups(FastConnectList::build(m_hosts ? m_hosts->state.hosts.value() : QList<FastConnectList::HostPtr>(), m_keyword.value()));
}

void FastConnectWidget::connectRow(int row)
{
    const FastConnectList::HostPtr host = m_model->hostAt(row);
    // The click handler passes on heading rows too; they end here, before the toast.
    if (!host)
        return;
    // A host saved without a name is announced by its address.
    const QString title = host->name.isEmpty() ? host->ipAddress : host->name;
    Toast::show(tr(kConnectTitle), tr(kConnectingText) + title + QStringLiteral("..."), Toast::Kind::Info, kSnackbarMs);
    Locator::getOrPut<HostsLogic>().newConnectTerm(host->id);
}
