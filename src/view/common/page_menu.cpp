/*
 * Builds a menu styled from the parent's palette as it is at creation; a later palette change does
 * not rewrite the style sheet.
 */
#include "view/common/page_menu.h"

#include <QMenu>

namespace {

constexpr double kSelectedOpacity = 0.1;

QString rgba(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

QString styleFor(const QWidget &parent)
{
    QColor background = parent.palette().color(QPalette::Window);
    background.setAlphaF(PageMenu::kOpacity);
    QColor selected = parent.palette().color(QPalette::WindowText);
    selected.setAlphaF(kSelectedOpacity);
    return QStringLiteral("QMenu { background: %1; }"
                          "QMenu::item { min-height: %2px; padding: 0 16px; }"
                          "QMenu::item:selected { background: %3; }")
        .arg(rgba(background))
        .arg(PageMenu::kEntryHeight)
        .arg(rgba(selected));
}

} // namespace

QMenu *PageMenu::create(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Without a translucent window the 0.8 alpha of the background could not let the page show
    // through.
    menu->setAttribute(Qt::WA_TranslucentBackground);
    // The parent is dereferenced here, so it must not be null.
    menu->setStyleSheet(styleFor(*parent));
    return menu;
}
