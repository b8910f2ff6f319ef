/*
 * Pops up a menu of all files in the shared watchFiles state, whichever session they belong to,
 * and opens the chosen one again in its recorded mode and code page. With no files there is no
 * menu and the caller gets null.
 */
#include "view/desktop/term/sftp/edited_files_menu.h"

#include "core/common/locator.h"
#include "core/model/watch_files.h"
#include "view/common/material_icon.h"
#include "view/common/page_menu.h"
#include "view/desktop/term/sftp/working_copy_opener.h"
#include "view/desktop/term/term_logic.h"

#include <QFileInfo>
#include <QMenu>
#include <QPointer>

namespace {
const QString kDefaultProgramIcon = QStringLiteral("computer");
const QString kEditorIcon = QStringLiteral("edit_note");
} // namespace

QMenu *EditedFilesMenu::popup(QWidget *parent, const QPoint &pointer)
{
    const auto &files = Locator::getOrPut<TermLogic>().state.watchFiles.value();
    if (files.isEmpty())
        return nullptr;
    QMenu *menu = PageMenu::create(parent);
    const QColor iconColor = parent->palette().color(QPalette::WindowText);
    for (const auto &file : files) {
        const QString &icon = file->type == EditMode::kDefaultProgram ? kDefaultProgramIcon : kEditorIcon;
        QAction *action =
            menu->addAction(MaterialIcon::icon(icon, iconColor, kIconSize), QFileInfo(file->localPath).fileName());
        // The menu stays open after this function returns, so the action keeps copies of the
        // file's values instead of the entry, and a QPointer that turns null if the window is
        // destroyed meanwhile.
        QObject::connect(action, &QAction::triggered, menu,
                         [window = QPointer<QWidget>(parent->window()), localPath = file->localPath, type = file->type,
                          codePage = file->codePage] {
                             if (window)
                                 WorkingCopyOpener::open(window, localPath, type, codePage);
                         });
    }
    // Opens upwards from the pointer, as a menu hung from a point above it.
    const QSize size = menu->sizeHint();
    // The shift is at most the menu's own height, so a short menu ends at the pointer instead of
    // floating above it.
    menu->popup(QPoint(pointer.x(), pointer.y() - std::min(kAnchorAbove, size.height())));
    return menu;
}
