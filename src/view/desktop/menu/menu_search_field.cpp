#include "view/desktop/menu/menu_search_field.h"

#include "view/common/material_icon.h"
#include "view/desktop/menu/menu_paint.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace {
constexpr int kHeight = 36;
constexpr int kPadding = 10;
constexpr int kIconSize = 18;
constexpr qreal kRadius = 8;
// The fill is the surface's text colour, faint enough to read as a field, not a button.
constexpr qreal kFillOpacity = 0.07;
} // namespace

MenuSearchField::MenuSearchField(QWidget *parent) : QWidget(parent), m_edit(new QLineEdit(this))
{
    setFixedHeight(kHeight);
    m_edit->setFrame(false);
    // Typing reaches it only after a click: focus handed on by a closing panel or the tab chain
    // must not send keys (a password among them) into the search.
    m_edit->setFocusPolicy(Qt::ClickFocus);
    m_edit->setPlaceholderText(tr(kHint));
    // The box is painted here; the field itself is only the text.
    m_edit->setStyleSheet(QStringLiteral("background: transparent; border: none; padding: 0;"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding + kIconSize + kPadding / 2, 0, kPadding, 0);
    row->addWidget(m_edit);
}

void MenuSearchField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    MenuPaint::roundedBox(painter, rect(), MenuPaint::tint(*this, kFillOpacity), kRadius);
    const QColor icon = palette().color(QPalette::PlaceholderText);
    painter.drawPixmap(kPadding, (height() - kIconSize) / 2, MaterialIcon::pixmap(QStringLiteral("search"), icon, kIconSize));
}
