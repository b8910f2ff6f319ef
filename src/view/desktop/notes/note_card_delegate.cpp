/*
 * Paints each cell of the note grid from the note the model holds for that row. All geometry
 * starts from the grid cell: the card is the cell less half a gap on each side, and the options
 * button is placed from the card's lower right corner. Where no note comes back, the cell is drawn
 * as the add card. Colours derive from the text colour of the option's palette, so light and dark
 * themes need no separate setting.
 */
#include "view/desktop/notes/note_card_delegate.h"

#include "view/common/material_icon.h"
#include "view/desktop/notes/note_card_model.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace {
QFont sized(QFont font, int pixelSize, bool bold = false)
{
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
} // namespace

QRect NoteCardDelegate::cardRect(const QRect &cell)
{
    // Half the gap on each side leaves a full gap between neighbours: a cell of 200 x 100 at the
    // origin gives a card of 192 x 92 at (4, 4).
    return cell.adjusted(kGap / 2, kGap / 2, -kGap / 2, -kGap / 2);
}

QRect NoteCardDelegate::optionsRect(const QRect &cell)
{
    // Expects the grid cell, not the card, which would be inset twice. For the 200 x 100 cell the
    // card's right() is 195 and bottom() 95, so the button starts at (195 - 7 - 28, 95 - 7 - 28) =
    // (160, 60).
    const QRect card = cardRect(cell);
    return QRect(card.right() - kPadding / 2 - kOptionsSize, card.bottom() - kPadding / 2 - kOptionsSize, kOptionsSize,
                 kOptionsSize);
}

QColor NoteCardDelegate::cardColor(const QPalette &palette, bool hovered)
{
    // Over the page's colour wash, which may be a picture: a veil of the text's colour.
    const bool dark = palette.color(QPalette::Text).lightness() > 128;
    // Hovering darkens in both themes, so the alphas run opposite ways: the white veil thins from
    // 24 to 12, the black one thickens from 10 to 22.
    if (dark)
        return QColor(255, 255, 255, hovered ? 12 : 24);
    return QColor(0, 0, 0, hovered ? 22 : 10);
}

QSize NoteCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A list view without a grid reports an invalid size; then the default hint applies.
    if (const auto *view = qobject_cast<const QListView *>(option.widget); view && view->gridSize().isValid())
        return view->gridSize();
    return QStyledItemDelegate::sizeHint(option, index);
}

void NoteCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect card = cardRect(option.rect);
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    painter->fillPath(shape, cardColor(option.palette, hovered));
    const QColor text = option.palette.color(QPalette::Text);
    const auto *model = qobject_cast<const NoteCardModel *>(index.model());
    const std::shared_ptr<NoteModel> note = model ? model->noteAt(index.row()) : nullptr;
    // Null for the add card's row, and also when the index comes from another model, such as a
    // proxy around this one.
    if (!note) {
        const QPixmap plus = MaterialIcon::pixmap(QStringLiteral("add"), text, kPlusSize);
        QRect at(QPoint(), QSize(kPlusSize, kPlusSize));
        at.moveCenter(card.center());
        painter->drawPixmap(at, plus);
        // The early return has to undo save() as well, or the changed painter state would carry
        // over to the next cells.
        painter->restore();
        return;
    }
    const QRect inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QFont base = option.font;
    painter->setPen(text);
    painter->setFont(sized(base, kTitlePixelSize, true));
    const QFontMetrics titleMetrics(painter->font());
    const QRect titleRect(inner.left(), inner.top(), inner.width(), titleMetrics.height());
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(note->title, Qt::ElideRight, inner.width()));

    QColor faded = text;
    faded.setAlphaF(0.7);
    painter->setPen(faded);
    painter->setFont(sized(base, kTextPixelSize));
    const QFontMetrics textMetrics(painter->font());
    const QRect bodyRect(inner.left(), titleRect.bottom() + kGap, inner.width(), textMetrics.height());
    // Trimming comes first so that leading blank lines do not leave the preview empty:
    // "\n\nMilk\nEggs" shows "Milk".
    const QString body = note->plainText.trimmed().section(QChar(u'\n'), 0, 0);
    painter->drawText(bodyRect, Qt::AlignLeft | Qt::AlignVCenter,
                      textMetrics.elidedText(body, Qt::ElideRight, inner.width()));

    const QRect options = optionsRect(option.rect);
    painter->setFont(sized(base, kDatePixelSize));
    // Ends half a gap before the button: in the 200 x 100 cell it starts at x = 18 and is 160 - 18
    // - 4 = 138 wide.
    const QRect dateRect(inner.left(), options.top(), options.left() - inner.left() - kGap / 2, options.height());
    painter->drawText(dateRect, Qt::AlignRight | Qt::AlignVCenter,
                      note->updatedAt.toLocalTime().toString(QString::fromLatin1(kDateFormat)));
    // The inset of 4 on each side leaves 20 x 20, the size requested for the icon, so it is not
    // rescaled.
    painter->drawPixmap(options.adjusted(4, 4, -4, -4), MaterialIcon::pixmap(QStringLiteral("more_vert"), text, kOptionsSize - 8));
    painter->restore();
}
