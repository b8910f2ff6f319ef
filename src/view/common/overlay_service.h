#pragma once

#include <QList>

class FullScreenOverlayWidget;
class QWidget;

// Shows views over a whole window, each in its own dimmed layer. One list for the process.
class OverlayService
{
public:
    // Puts `child` in a new layer on top of the window of `context`; the layer's close action
    // removes it.
    static FullScreenOverlayWidget *showOverlay(QWidget *context, QWidget *child);
    static void removeOverlay(FullScreenOverlayWidget *layer);
    // The layers shown now, oldest first.
    static const QList<FullScreenOverlayWidget *> &overlayEntries();

private:
    static QList<FullScreenOverlayWidget *> &entries();
};
