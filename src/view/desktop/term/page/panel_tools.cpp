/*
 * Builds the widgets that show a session. toolFor searches a constant table that pairs a panel
 * view with a factory function, while statusBarFor has one kind of bar to build and needs no
 * table.
 */
#include "view/desktop/term/page/panel_tools.h"

#include "view/desktop/term/command/command_page.h"
#include "view/desktop/term/monitor/cpu_info_widget.h"
#include "view/desktop/term/page/panel_tool_placeholder.h"
#include "view/desktop/term/sftp/sftp_widget.h"
#include "view/desktop/term/status_bar/supervisory_control.h"

#include <QString>

namespace {

struct Tool
{
    PanelView view;
    // A plain function pointer takes only lambdas without captures, so the session and the parent
    // come in as arguments.
    QWidget *(*make)(const std::shared_ptr<TermModel> &session, QWidget *parent);
};

// The lambdas spell out QWidget * as their return type; a deduced type such as CpuInfoWidget *
// would not convert to the type of make.
constexpr Tool kTools[] = {
    {PanelView::Monitor, [](const std::shared_ptr<TermModel> &session, QWidget *parent) -> QWidget * {
         return new CpuInfoWidget(session, parent);
     }},
    {PanelView::Sftp, [](const std::shared_ptr<TermModel> &session, QWidget *parent) -> QWidget * {
         return new SftpWidget(session, parent);
     }},
    // The command library is not bound to a session.
    {PanelView::Commands,
     [](const std::shared_ptr<TermModel> &, QWidget *parent) -> QWidget * { return new CommandPage(parent); }},
};

} // namespace

QWidget *PanelTools::toolFor(PanelView view, const std::shared_ptr<TermModel> &session, QWidget *parent)
{
    for (const Tool &tool : kTools) {
        if (tool.view == view)
            return tool.make(session, parent);
    }
    // A view without a row in the table ends up here and gets a prompt instead of a null pointer.
    return new PanelToolPlaceholder(QString::fromUtf8(kNoView), parent);
}

QWidget *PanelTools::statusBarFor(const std::shared_ptr<TermModel> &session, QWidget *parent)
{
    return new SupervisoryControl(session, parent);
}
