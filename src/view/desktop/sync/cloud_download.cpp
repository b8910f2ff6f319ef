/*
 * Lists the backups held in the hosts state and lets the user download or delete one, or reset the
 * sync password. The first show asks m_logic to reload; when the observable list changes,
 * rebuild() replaces all the cards from it. Destructive actions pass through a dialog and reach
 * m_logic once that dialog is accepted.
 */
#include "view/desktop/sync/cloud_download.h"

#include "view/common/glass_dialog.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/sync/cloud_card.h"
#include "view/desktop/sync/cloud_delete_dialog.h"
#include "view/desktop/sync/sync_notice_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kTitlePixelSize = 18;
constexpr int kCardSpacing = 10;
} // namespace

void CloudDownload::open()
{
    GlassDialog::showNewDialog(true, new CloudDownload, kWidth, kHeight);
}

CloudDownload::CloudDownload(QWidget *parent)
    : QWidget(parent)
    , m_reset(new QPushButton(tr(kReset)))
    , m_empty(new QLabel(tr(kEmpty)))
    , m_scroll(new QScrollArea)
    , m_list(new QWidget)
    , m_cards(new QVBoxLayout(m_list))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *title = new QLabel(tr(kTitle));
    QFont font = title->font();
    font.setPixelSize(kTitlePixelSize);
    font.setBold(true);
    title->setFont(font);
    m_reset->setFlat(true);
    m_reset->setCursor(Qt::PointingHandCursor);
    m_reset->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                               .arg(QColor::fromRgba(CustomAppTheme::kRed).name()));
    // The title stays centred whatever the width of the action beside it.
    auto *bar = new QGridLayout;
    bar->addWidget(title, 0, 0, Qt::AlignCenter);
    bar->addWidget(m_reset, 0, 0, Qt::AlignRight | Qt::AlignVCenter);

    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(kCardSpacing);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The list already has its layout at this point, as QScrollArea expects of a widget handed to
    // it.
    m_scroll->setWidget(m_list);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns this property on for the widget it receives; set
    // earlier, it would be undone and the list would cover the translucent background.
    m_list->setAutoFillBackground(false);
    m_empty->setAlignment(Qt::AlignCenter);

    auto *column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(m_empty, 1);
    // Both widgets have stretch 1, but rebuild() shows just one of them at a time, and that one
    // fills the space.
    column->addWidget(m_scroll, 1);

    connect(m_reset, &QPushButton::clicked, this, &CloudDownload::askReset);
    connect(&m_logic.hosts().state().clouds, &ObservableBase::changed, this, &CloudDownload::rebuild);
    // Shows what the state already holds, or the empty text, until the reload brings a change.
    rebuild();
}

QList<CloudCard *> CloudDownload::cards() const
{
    // The widget tree is the record of the cards, so a card must be a direct child of m_list to be
    // found here and removed by rebuild().
    return m_list->findChildren<CloudCard *>(Qt::FindDirectChildrenOnly);
}

void CloudDownload::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A dialog can be shown again after being hidden; the flag limits the reload to the first
    // time.
    if (m_loaded)
        return;
    m_loaded = true;
    m_logic.reload();
}

void CloudDownload::rebuild()
{
    // The cards go first, and their layout items go with them. The loop after this frees what is
    // left, such as the stretch added by the previous run, which would otherwise pile up.
    for (CloudCard *card : cards())
        delete card;
    while (QLayoutItem *rest = m_cards->takeAt(0))
        delete rest;
    const QList<SynV2> &clouds = m_logic.hosts().state().clouds.value();
    m_empty->setVisible(clouds.isEmpty());
    m_scroll->setVisible(!clouds.isEmpty());
    for (const SynV2 &cloud : clouds) {
        auto *card = new CloudCard(cloud, m_list);
        // The id is copied into the handler, so it does not depend on the list entry, which the
        // next change may replace.
        connect(card, &CloudCard::downloadClicked, this, [this, id = cloud.id] { m_logic.download(id); });
        connect(card, &CloudCard::deleteClicked, this, [this, id = cloud.id] { askDelete(id); });
        m_cards->addWidget(card);
    }
    // Keeps a short list at the top instead of spreading the cards over the height.
    m_cards->addStretch();
}

void CloudDownload::askDelete(const QString &id)
{
    auto *confirm = new CloudDeleteDialog(this);
    // The logic lives in this dialog; the deletion itself outlives it.
    connect(confirm, &QDialog::accepted, this, [this, id] { m_logic.remove(id); });
    confirm->start();
}

void CloudDownload::askReset()
{
    auto *notice = new SyncNoticeDialog(tr(kResetNotice), tr(kResetConfirm), false, this);
    // Cancelling the notice emits no accepted signal, so the password is left as it is.
    connect(notice, &QDialog::accepted, this, [this] { m_logic.resetSyncPassword(); });
    notice->start();
}
