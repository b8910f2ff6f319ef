/*
 * Fills a market dialog with the agreement, one wrapping label per paragraph inside a scroll area
 * of fixed size, and closes it off with a single button.
 */
#include "view/desktop/market/command_agreement_dialog.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Added to the width of the text: 420 + 40 passes 460 to the base dialog.
constexpr int kDialogMargins = 40;
constexpr int kParagraphSpacing = 10;
}

CommandAgreementDialog::CommandAgreementDialog(QWidget *parent)
    : MarketDialog(kTitle.toString(), kTextWidth + kDialogMargins, parent)
{
    setTitleOpacity(kTitleOpacity);
    auto *text = new QWidget;
    auto *column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kParagraphSpacing);
    for (QStringView paragraph : kParagraphs) {
        auto *label = new QLabel(paragraph.toString());
        label->setWordWrap(true);
        column->addWidget(label);
    }
    // Takes the height left over, so short paragraphs stay together at the top.
    column->addStretch();
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(text);
    area->setFixedSize(kTextWidth, kTextHeight);
    body()->addWidget(area);
    addButton(kUnderstood.toString(), true, kBlue);
}
