#include "view/desktop/term/page/panel_tools.h"

#include "view/desktop/term/command/command_page.h"
#include "view/desktop/term/monitor/cpu_info_widget.h"
#include "view/desktop/term/page/panel_tool_placeholder.h"
#include "view/desktop/term/sftp/sftp_widget.h"
#include "view/desktop/term/status_bar/supervisory_control.h"
#include "view/desktop/term/term_state.h"

#include <QString>

QWidget *PanelTools::toolFor(int view, const std::shared_ptr<TermModel> &session, QWidget *parent)
{
    switch (view) {
    case TermState::kMonitorView:
        return new CpuInfoWidget(session, parent);
    case TermState::kSftpView:
        return new SftpWidget(session, parent);
    case TermState::kCommandView:
        return new CommandPage(parent);
    default:
        return new PanelToolPlaceholder(QString::fromUtf8(kNoView), parent);
    }
}

QWidget *PanelTools::statusBarFor(const std::shared_ptr<TermModel> &session, QWidget *parent)
{
    return new SupervisoryControl(session, parent);
}
