/*
 * Builds the row with the product's mark and name and keeps the mark in step with the UI theme.
 * The constructor subscribes to the shared theme model and then calls the handler once itself, so
 * the first picture and each later one take the same path: theme value, resource path, SVG drawn
 * into a pixmap, label.
 */
#include "view/desktop/menu/menu_logo_row.h"

#include "view/desktop/home/app_globals.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

namespace {
constexpr int kMarkSize = 32;
constexpr int kNamePixelSize = 18;
constexpr int kGap = 10;

QPixmap markOf(const QString &file)
{
    // The pixmap is sized in device pixels but drawn in logical units: at a ratio of 1.5 it holds
    // 48 x 48 pixels while the painter still works in 0..32.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(kMarkSize, kMarkSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's pixels are undefined; without this the open areas of the SVG would show
    // garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(file).render(&painter, QRectF(0, 0, kMarkSize, kMarkSize));
    return pixmap;
}
} // namespace

MenuLogoRow::MenuLogoRow(QWidget *parent) : QWidget(parent), m_mark(new QLabel(this))
{
    m_mark->setFixedSize(kMarkSize, kMarkSize);
    auto *name = new QLabel(QString::fromLatin1(kProductName), this);
    QFont font = name->font();
    font.setPixelSize(kNamePixelSize);
    font.setBold(true);
    name->setFont(font);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    row->addWidget(m_mark);
    row->addWidget(name, 1);
    connect(&AppGlobals::shared().mainThemeModel, &ObservableBase::changed, this, &MenuLogoRow::followThemeMode);
    followThemeMode();
}

void MenuLogoRow::followThemeMode()
{
    const bool dark = AppGlobals::shared().mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
    m_logo = QString::fromLatin1(dark ? kDarkLogo : kLightLogo);
    m_mark->setPixmap(markOf(m_logo));
}
