/*
 * Lays out a record from left to right: the badge if there is one, the texts, then the two
 * buttons. It handles no clicks itself; whoever builds the row connects to the buttons through the
 * accessors.
 */
#include "view/desktop/hosts/add_tabs/record_row.h"

#include "view/look/custom_app_theme.h"
#include "view/look/icon_button.h"
#include "view/desktop/hosts/add_tabs/tab_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kNamePixels = 15;
constexpr int kLinePixels = 12;
constexpr int kButtonSize = 32;
constexpr int kPadding = 10;
constexpr int kTextSpacing = 2;
} // namespace

RecordRow::RecordRow(QWidget *leading, const QString &name, const QStringList &lines, QWidget *parent)
    : OutlinedCard(parent)
    , m_edit(new IconButton(QStringLiteral("edit"), QSize(kButtonSize, kButtonSize), this))
    , m_delete(new IconButton(QStringLiteral("delete"), QSize(kButtonSize, kButtonSize), this))
{
    m_edit->setColors(QColor::fromRgba(CustomAppTheme::kPrimary), Qt::transparent);
    m_delete->setColors(QColor::fromRgba(CustomAppTheme::kRed), Qt::transparent);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(kTextSpacing);
    texts->addWidget(TabLabel::make(name, kNamePixels, QFont::DemiBold));
    // Each line becomes its own label, so two lines give three labels with the name, and an empty
    // list leaves the name alone.
    for (const QString &line : lines)
        texts->addWidget(TabLabel::make(line, kLinePixels, QFont::Normal, QColor::fromRgba(CustomAppTheme::kGrey)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    if (leading)
        row->addWidget(leading);
    // The stretch gives spare width to the texts, which keeps the buttons at the right edge.
    row->addLayout(texts, 1);
    row->addWidget(m_edit);
    row->addWidget(m_delete);
}
