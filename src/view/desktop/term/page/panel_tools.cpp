#include "view/desktop/term/page/panel_tools.h"

#include "view/desktop/term/monitor/cpu_info_widget.h"
#include "view/desktop/term/page/panel_tool_placeholder.h"
#include "view/desktop/term/page/status_bar_placeholder.h"
#include "view/desktop/term/term_state.h"

#include <QString>

namespace {
const QString kSftpName = QStringLiteral("SFTP");
const QString kCommandName = QStringLiteral("命令库");
}

QWidget *PanelTools::toolFor(int view, const std::shared_ptr<TermModel> &session, QWidget *parent)
{
    switch (view) {
    case TermState::kMonitorView:
        return new CpuInfoWidget(session, parent);
    case TermState::kSftpView:
        return new PanelToolPlaceholder(kSftpName, parent);
    case TermState::kCommandView:
        return new PanelToolPlaceholder(kCommandName, parent);
    default:
        return new PanelToolPlaceholder(QString::fromUtf8(kNoView), parent);
    }
}

QWidget *PanelTools::statusBarFor(const std::shared_ptr<TermModel> &, QWidget *parent)
{
    return new StatusBarPlaceholder(parent);
}
