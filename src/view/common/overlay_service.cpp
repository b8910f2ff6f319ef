#include "view/common/overlay_service.h"

#include "view/common/full_screen_overlay_widget.h"

#include <QWidget>

FullScreenOverlayWidget *OverlayService::showOverlay(QWidget *context, QWidget *child)
{
    auto *layer = new FullScreenOverlayWidget(child, context->window());
    // Each layer closes itself only, never one shown after it.
    QObject::connect(layer, &FullScreenOverlayWidget::closeRequested, layer, [layer] { removeOverlay(layer); });
    // A layer that goes with its window leaves the list too.
    QObject::connect(layer, &QObject::destroyed, [layer] { entries().removeAll(layer); });
    entries().append(layer);
    layer->show();
    layer->raise();
    return layer;
}

void OverlayService::removeOverlay(FullScreenOverlayWidget *layer)
{
    if (!entries().removeAll(layer))
        return;
    layer->hide();
    layer->deleteLater();
}

const QList<FullScreenOverlayWidget *> &OverlayService::overlayEntries()
{
    return entries();
}

QList<FullScreenOverlayWidget *> &OverlayService::entries()
{
    static QList<FullScreenOverlayWidget *> shown;
    return shown;
}
