#pragma once

#include "view/desktop/term/panel_view.h"

#include <memory>

class QWidget;
class TermModel;

// The widgets the terminal page shows for the active main session: the tool of a panel view,
// from one table of the views that have a tool, and the status bar.
class PanelTools
{
public:
    static constexpr char kNoView[] = "请选择一个视图类型";

    static QWidget *toolFor(PanelView view, const std::shared_ptr<TermModel> &session, QWidget *parent);
    static QWidget *statusBarFor(const std::shared_ptr<TermModel> &session, QWidget *parent);
};
