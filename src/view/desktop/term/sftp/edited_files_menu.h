#pragma once

#include <QPoint>

class QMenu;
class QWidget;

// The menu of "编辑器": one entry per remote file being edited, in the order they were opened; choosing one
// opens its working copy again the way it was first opened.
class EditedFilesMenu
{
public:
    static constexpr int kIconSize = 16;
    // The menu hangs from this far above the pointer down to it.
    static constexpr int kAnchorAbove = 80;

    // Nothing when no file is being edited.
    static QMenu *popup(QWidget *parent, const QPoint &pointer);
};
