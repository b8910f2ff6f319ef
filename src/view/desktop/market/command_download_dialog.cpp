/*
 * Builds the question asked before a download, with a link and two buttons. Following the link
 * opens the agreement as a child of this dialog, so the question itself stays unanswered.
 */
#include "view/desktop/market/command_download_dialog.h"

#include "view/common/dialog_texts.h"
#include "view/desktop/market/command_agreement_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kLinkSpacing = 10;
}

CommandDownloadDialog::CommandDownloadDialog(QWidget *parent) : MarketDialog(kTitle.toString(), kWidth, parent)
{
    body()->setSpacing(kLinkSpacing);
    body()->addWidget(new QLabel(kText.toString()));
    // The "#" is only a filler target: the label does not open links by itself but emits
    // linkActivated, which is handled below.
    auto *link = new QLabel(QStringLiteral("<a href=\"#\" style=\"color: %1; text-decoration: none;\">%2</a>")
                                .arg(QColor::fromRgba(kBlue).name(), kAgreementLink.toString()));
    link->setCursor(Qt::PointingHandCursor);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(link, &QLabel::linkActivated, this, [this] { (new CommandAgreementDialog(this))->start(); });
    body()->addWidget(link);
    addButton(tr(DialogTexts::kCancel), false, kBackground);
    addButton(tr(DialogTexts::kConfirm), true, kConfirmBackground);
}
