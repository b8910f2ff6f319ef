/*
 * Lays out one list row: a terminal icon on the left and two lines of text beside it, each styled
 * in code.
 */
#include "term_log_row.h"

#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *textLabel(const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // The label's own font is changed and set back, so the family stays inherited and only size
    // and weight differ.
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

TermLogRow::TermLogRow(const QString &titleText, const QString &address, QWidget *parent) : QWidget(parent)
{
    // Clicks belong to the list, which selects the row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *icon = new QLabel(this);
    icon->setPixmap(MaterialIcon::pixmap(QStringLiteral("terminal"), QColor::fromRgba(CustomAppTheme::kPrimary), kIconSize));
    QLabel *title = textLabel(titleText, kTitleSize, true, this);
    auto *addressLabel = textLabel(address, kAddressSize, false, this);
    // name() yields the #rrggbb form, which a style sheet accepts; the alpha byte of the constant
    // is dropped.
    addressLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(CustomAppTheme::kGrey).name()));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(addressLabel);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(12);
    layout->addWidget(icon);
    // Stretch 1 gives the texts all the spare width, so the icon stays at the left edge.
    layout->addLayout(texts, 1);
}
