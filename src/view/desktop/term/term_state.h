#pragma once

#include "core/common/observable.h"
#include "core/common/observable_list.h"
#include "core/logic/transfer/transfer_tasks.h"
#include "core/model/watch_files.h"
#include "core/model/shortcut_model.h"
#include "view/desktop/term/panel_view.h"
#include "view/desktop/term/term_map.h"

#include <QString>

#include <memory>

// What the terminal page shows: the two tab panes with their active tabs, the right-hand tool
// panel, the terminal font shared by all sessions, the key bindings and the transfers of all sessions.
class TermState
{
public:
    static constexpr int kMainPane = 0;
    static constexpr int kSplitPane = 1;
    static constexpr double kPanelWidth = 350;
    static constexpr double kFontSize = 16.0;
    static constexpr double kMinFontSize = 6.0;

    TermMap &terms(int pane) { return pane == kSplitPane ? splitTerms : mainTerms; }
    Observable<QString> &activeKey(int pane) { return pane == kSplitPane ? activeSplitKey : activeMainKey; }

    TermMap mainTerms;
    TermMap splitTerms;
    // A pane that empties keeps the id of the session closed last.
    Observable<QString> activeMainKey;
    Observable<QString> activeSplitKey;
    // Logical pixels; 0 is closed.
    Observable<double> panelWidth{0};
    // The width the panel opens to; the drag handle changes it.
    Observable<double> panelTargetWidth{kPanelWidth};
    Observable<bool> panelDragging{false};
    Observable<PanelView> panelView{PanelView::Monitor};
    // While true the terminal views show a placeholder instead of the live terminal.
    Observable<bool> panelAnimating{false};
    Observable<double> fontSize{kFontSize};
    // Empty for the default font list.
    Observable<QString> fontFamily;
    ObservableList<ShortcutModel> keyBindings;
    // The transfer tasks of all sessions, kept for the life of the program.
    TransferTasks transferTasks;
    // The remote files edited through working copies, of all sessions.
    ObservableList<std::shared_ptr<WatchFiles>> watchFiles;
};
