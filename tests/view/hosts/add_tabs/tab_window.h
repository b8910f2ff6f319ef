#pragma once

#include "view/common/glass_dialog.h"

#include <QApplication>
#include <QWidget>

// A shown window that holds one tab of the host editor, with the theme colours registered as
// start-up does, so the tab's dialogs open over it as they do in the editor.
class TabWindow
{
public:
    TabWindow();

    // The window takes the tab.
    void show(QWidget *tab);

    // The content of the open dialog, or null when none of that kind is open.
    template <typename T>
    static T *openDialog()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<GlassDialog *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            if (T *content = dialog->findChild<T *>())
                return content;
        }
        return nullptr;
    }

    QWidget window;
};
