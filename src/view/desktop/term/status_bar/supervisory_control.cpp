/*
 * Builds the tool row for one session in the constructor, leaving out what its host cannot use,
 * and wires each press to the shared logic, a shared tool or the session itself. The tunnel icon
 * and the editor's tooltip are set by follow methods, which run once when built and again when the
 * value they watch changes. The two dialogs are assembled from the state at the moment they open,
 * and their actions hold the session weakly, so an open dialog does not keep a closed session
 * alive.
 */
#include "view/desktop/term/status_bar/supervisory_control.h"

#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/model/term_model.h"
#include "view/common/breathing_icon.h"
#include "view/desktop/term/status_bar/network_readout.h"
#include "view/desktop/term/status_bar/status_bar_tools.h"
#include "view/desktop/term/status_bar/status_option_list.h"
#include "view/desktop/term/status_bar/status_readout.h"
#include "view/desktop/term/status_bar/status_readouts.h"
#include "view/desktop/term/status_bar/status_tool_button.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/term_state.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString kUtf8 = QStringLiteral("utf-8");

// The labels hold Chinese text in UTF-8 and must be decoded as such; the icon names are plain
// ASCII and can go through fromLatin1.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

SupervisoryControl::SupervisoryControl(std::shared_ptr<TermModel> session, QWidget *parent)
    : QWidget(parent), m_session(std::move(session)), m_logic(Locator::getOrPut<TermLogic>()),
      m_tools(Locator::getOrPut<StatusBarTools>()), m_row(new QHBoxLayout(this))
{
    setFixedHeight(kHeight);
    m_row->setContentsMargins(8, 0, 8, 0);
    m_row->setSpacing(4);
    // m_tunnelIcon and m_network stay null where their parts are left out, so tunnelIcon() and
    // networkReadout() may return null.
    const bool ssh = !m_session->host->isSerial();
    if (ssh)
        addEditorButton();
    addPlainTool("add_link", kSendAll, kSendAllTip, &StatusBarTools::sendToAll);
    if (ssh)
        addTunnelButton();
    addPlainTool("lightbulb", kHighlight, kHighlightTip, &StatusBarTools::highlights);
    addPlainTool("keyboard", kShortcut, kShortcut, &StatusBarTools::keyBindings);
    connect(addTool(QStringLiteral("refresh"), kReconnect, kReconnect), &StatusBarItem::pressed, this,
            [this] { m_session->reConnect(m_logic); });
    addPlainTool("tips_and_updates", kAssistant, kAssistant, &StatusBarTools::assistant);
    addPlainTool("code", kCommand, kCommandTip, &StatusBarTools::commands);
    addRecordingButton();
    // The stretch takes the spare width, which pushes whatever is added after it to the far end.
    m_row->addStretch(1);
    // Only a UTF-8 SSH session runs the monitor that fills the readouts.
    if (ssh && m_session->host->encoding == kUtf8)
        addReadouts();
}

StatusToolButton *SupervisoryControl::addTool(QWidget *icon, const char *label, const char *tooltip)
{
    auto *button = new StatusToolButton(icon, text(label), text(tooltip), this);
    m_row->addWidget(button);
    return button;
}

StatusToolButton *SupervisoryControl::addTool(const QString &icon, const char *label, const char *tooltip)
{
    auto *button = new StatusToolButton(icon, text(label), text(tooltip), this);
    m_row->addWidget(button);
    return button;
}

void SupervisoryControl::addPlainTool(const char *icon, const char *label, const char *tooltip,
                                      StatusBarTools::Tool StatusBarTools::*tool)
{
    // The member pointer is read at the press, not here, so a tool set after the bar was built
    // still runs.
    connect(addTool(QString::fromLatin1(icon), label, tooltip), &StatusBarItem::pressed, this,
            [this, tool] { StatusBarTools::run(m_tools.*tool); });
}

void SupervisoryControl::addEditorButton()
{
    // The colours given here last only until the StatusToolButton constructor sets its own shade
    // through followPalette.
    auto *icon = new BreathingIcon(false, palette().color(QPalette::WindowText), palette().color(QPalette::WindowText),
                                   QStringLiteral("edit_note"), kRecordingPeriodMs);
    m_editor = addTool(icon, kEditor, kNoEditedFileTip);
    connect(m_editor, &StatusBarItem::pressed, this, [this](const QPoint &pointer) {
        // With no file being edited the press does nothing, and the tooltip says why.
        if (!m_logic.state.watchFiles.value().isEmpty())
            StatusBarTools::run(m_tools.editedFiles, pointer);
    });
    connect(&m_logic.state.watchFiles, &ObservableBase::changed, this, &SupervisoryControl::followEditedFiles);
    followEditedFiles();
}

void SupervisoryControl::addTunnelButton()
{
    m_tunnelIcon = new BreathingIcon(false, palette().color(QPalette::WindowText), QColor::fromRgba(kBreathGreen),
                                     QStringLiteral("swap_horiz"), kTunnelPeriodMs);
    connect(addTool(m_tunnelIcon, kTunnel, kTunnelTip), &StatusBarItem::pressed, this,
            [this] { StatusBarTools::run(m_tools.tunnels, m_session); });
    // getOrPut makes sure the service exists before followTunnels fetches it with get.
    // m_tunnelIcon must be set by then too, as followTunnels uses it without a check.
    ForwardServiceLogic &forwards = Locator::getOrPut<ForwardServiceLogic>();
    connect(&forwards.state.forwards, &ObservableBase::changed, this, &SupervisoryControl::followTunnels);
    followTunnels();
}

void SupervisoryControl::addRecordingButton()
{
    // Starts from the current value, since the connection below reports only later changes and the
    // session may already be recording.
    m_recordingIcon = new BreathingIcon(m_session->isRecording.value(), palette().color(QPalette::WindowText),
                                        QColor::fromRgba(kBreathRed), QStringLiteral("fiber_manual_record"),
                                        kRecordingPeriodMs);
    connect(addTool(m_recordingIcon, kRecord, kRecordTip), &StatusBarItem::pressed, this,
            &SupervisoryControl::openRecordingDialog);
    // The icon is the context object, so the connection ends with it and the lambda cannot reach a
    // deleted icon.
    connect(&m_session->isRecording, &ObservableBase::changed, m_recordingIcon,
            [this] { m_recordingIcon->setActive(m_session->isRecording.value()); });
}

void SupervisoryControl::addReadouts()
{
    // The text functions keep a reference into the session, which m_session holds for as long as
    // the bar is in use.
    TermMonitor &monitor = m_session->monitor;
    auto *cpu = new StatusReadout(QStringLiteral("memory"), text(kCpuTip), monitor.cpu,
                                  [&monitor] { return StatusReadouts::cpu(monitor.cpu.value()); }, this);
    cpu->text()->setMinimumWidth(kCpuMinWidth);
    auto *memory = new StatusReadout(QStringLiteral("storage"), text(kMemoryTip), monitor.memory,
                                     [&monitor] { return StatusReadouts::memory(monitor.memory.value()); }, this);
    auto *files = new StatusReadout(QStringLiteral("folder"), text(kFilesTip), monitor.fileSystem,
                                    [&monitor] { return StatusReadouts::rootFileSystem(monitor.fileSystem.value()); },
                                    this);
    m_network = new NetworkReadout(m_session, this);
    connect(cpu, &StatusBarItem::pressed, this, [this] { m_logic.openRight(PanelView::Monitor); });
    connect(memory, &StatusBarItem::pressed, this, [this] { m_logic.openRight(PanelView::Monitor); });
    connect(files, &StatusBarItem::pressed, this, [this] { m_logic.openRight(PanelView::Sftp); });
    connect(m_network, &StatusBarItem::pressed, this, &SupervisoryControl::openInterfaceChooser);
    // The casts give the initializer list one element type; a mix of StatusReadout and
    // NetworkReadout pointers would not compile.
    for (QWidget *readout : {static_cast<QWidget *>(cpu), static_cast<QWidget *>(memory), static_cast<QWidget *>(files),
                             static_cast<QWidget *>(m_network)})
        m_row->addWidget(readout);
}

void SupervisoryControl::followTunnels()
{
    const ForwardServiceLogic &forwards = Locator::get<ForwardServiceLogic>();
    // The match is by host id, so two sessions on one host show the same tunnel state.
    m_tunnelIcon->setActive(!forwards.getForwardsByHostUUID(m_session->host->id).isEmpty());
}

void SupervisoryControl::followEditedFiles()
{
    m_editor->setToolTip(text(m_logic.state.watchFiles.value().isEmpty() ? kNoEditedFileTip : kEditorTip));
}

void SupervisoryControl::openInterfaceChooser()
{
    QList<StatusOptionList::Option> options;
    // The options outlive this call. If the session has gone by the time one is chosen, lock gives
    // null and the choice does nothing; the name is captured by value because stat is a reference
    // that ends with the loop.
    std::weak_ptr<TermModel> held = m_session;
    for (const NetworkStat &stat : m_session->monitor.network.value().networkStat) {
        const QString name = StatusReadouts::interfaceName(stat);
        options.append({{}, {}, name, [held, name] {
                            if (const std::shared_ptr<TermModel> session = held.lock())
                                session->monitor.selectedInterface.set(name);
                        }});
    }
    // Without interfaces the dialog opens with its title alone.
    StatusOptionList::showDialog(text(kInterfaceTitle), options);
}

void SupervisoryControl::openRecordingDialog()
{
    std::weak_ptr<TermModel> held = m_session;
    QList<StatusOptionList::Option> options;
    const QColor iconColor = StatusBarItem::shade(this, StatusToolButton::kOpacity);
    // Either start or stop is offered, not both; with the replay row below, the untitled dialog
    // has two rows and is 2 * 44 + 2 * 16 = 120 pixels high.
    if (!m_session->isRecording.value()) {
        options.append({QStringLiteral("fiber_manual_record"), iconColor, text(kStartRecording), [held] {
                            if (const std::shared_ptr<TermModel> session = held.lock()) {
                                session->startTermLog();
                                Toast::show(text(kRecordingStarted), {}, Toast::Kind::Success);
                            }
                        }});
    } else {
        options.append({QStringLiteral("stop_circle"), QColor::fromRgba(kBreathRed), text(kStopRecording), [held] {
                            if (const std::shared_ptr<TermModel> session = held.lock()) {
                                session->stopTermLog();
                                Toast::show(text(kRecordingStopped), {}, Toast::Kind::Success);
                            }
                        }});
    }
    // The tools outlive the bar, which may go while the dialog is open.
    StatusBarTools &tools = m_tools;
    options.append({QStringLiteral("movie"), iconColor, text(kOpenReplay),
                    [&tools] { StatusBarTools::run(tools.recordings); }});
    StatusOptionList::showDialog({}, options);
}

QList<StatusToolButton *> SupervisoryControl::toolButtons() const
{
    // Direct children come in the order they were added, and each button gets this bar as its
    // parent just before it is laid out, so the list follows the row.
    return findChildren<StatusToolButton *>(Qt::FindDirectChildrenOnly);
}

StatusToolButton *SupervisoryControl::toolButton(const QString &label) const
{
    for (StatusToolButton *button : toolButtons()) {
        // The shown text must match exactly; a button left out for this session, such as kTunnel
        // on a serial one, gives null.
        if (button->label()->text() == label)
            return button;
    }
    return nullptr;
}

QList<StatusReadout *> SupervisoryControl::readouts() const
{
    // NetworkReadout derives from StatusBarItem, not StatusReadout, so it is not in this list.
    return findChildren<StatusReadout *>(Qt::FindDirectChildrenOnly);
}
