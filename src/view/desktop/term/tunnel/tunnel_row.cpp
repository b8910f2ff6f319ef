/*
 * Builds one entry of the tunnel list and keeps its wording in step with the session. The
 * constructor sets the title and route once, while follow() rewrites the start/stop button and the
 * standing line, first at construction and then on each change of the session's runs. Clicks go
 * straight to the TunnelLogic, so the row does not alter its own look on a click but waits for the
 * runs to report the outcome.
 */
#include "view/desktop/term/tunnel/tunnel_row.h"

#include "core/model/forward_model.h"
#include "core/model/term_model.h"
#include "view/look/custom_app_theme.h"
#include "view/look/icon_button.h"
#include "view/desktop/term/tunnel/tunnel_logic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kButtonSize = 32;
constexpr int kTitlePixels = 14;
constexpr int kLinePixels = 12;
const QString kLocalForm = QStringLiteral("%1: 本地的%2:%3 → 转发至远程的%4:%5");
const QString kRemoteForm = QStringLiteral("%1: 远程的%2:%3 → 转发至本地的%4:%5");
const QString kStopIcon = QStringLiteral("stop_circle");
const QString kStartIcon = QStringLiteral("play_circle");
const QString kDeleteIcon = QStringLiteral("delete");
const QString kLocalType = QStringLiteral("0");

QLabel *line(int pixels, bool bold)
{
    auto *label = new QLabel;
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// The logic is held by reference and must stay alive as long as the row can be clicked. The
// forward parameter is moved from here, so the body reads m_forward instead.
TunnelRow::TunnelRow(int position, std::shared_ptr<ForwardModel> forward, TunnelLogic &logic, QWidget *parent)
    : QWidget(parent), m_forward(std::move(forward)), m_logic(logic), m_title(line(kTitlePixels, true)),
      m_route(line(kLinePixels, false)), m_standing(line(kLinePixels, false)),
      m_toggle(new IconButton(kStartIcon, QSize(kButtonSize, kButtonSize), this)),
      m_delete(new IconButton(kDeleteIcon, QSize(kButtonSize, kButtonSize), this))
{
    m_title->setText(m_forward->name.isEmpty() ? text(kNoName) : m_forward->name);
    m_route->setText(description(position, *m_forward));
    m_standing->setWordWrap(true);
    m_delete->setColors(QColor::fromRgba(CustomAppTheme::kRed), Qt::transparent);
    m_delete->setToolTip(text(kDeleteTip));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_route);
    texts->addWidget(m_standing);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addLayout(texts, 1);
    layout->addWidget(m_toggle);
    layout->addWidget(m_delete);
    connect(m_toggle, &IconButton::clicked, this, [this] { m_logic.toggle(m_forward); });
    connect(m_delete, &IconButton::clicked, this, [this] { m_logic.remove(m_forward); });
    // With the session gone there is nothing to watch; the row is still built, and follow() shows
    // it as not running.
    if (const std::shared_ptr<TermModel> session = m_logic.session())
        connect(&session->forwards.runs, &ObservableBase::changed, this, &TunnelRow::follow);
    follow();
}

// The listening end comes first: the local one for type "0", the remote one otherwise. Ports 3307
// local and 3306 remote thus read 3307 → 3306, or 3306 → 3307 for the remote type. The four
// strings go in with one arg() call, so a percent sign in an address is not taken for a
// placeholder.
QString TunnelRow::description(int position, const ForwardModel &forward)
{
    if (forward.type == kLocalType)
        return kLocalForm.arg(position).arg(forward.localIP, forward.localPort, forward.remoteHost, forward.remotePort);
    return kRemoteForm.arg(position).arg(forward.remoteHost, forward.remotePort, forward.localIP, forward.localPort);
}

void TunnelRow::follow()
{
    // A tunnel that is still starting counts as running here, so its button already offers to stop
    // it.
    const bool running = m_logic.runs(m_forward->uuid);
    m_toggle->setIconName(running ? kStopIcon : kStartIcon);
    m_toggle->setColors(QColor::fromRgba(running ? CustomAppTheme::kRed : kGreen), Qt::transparent);
    m_toggle->setToolTip(text(running ? kStopTip : kStartTip));
    const std::shared_ptr<TermModel> session = m_logic.session();
    // A local copy keeps the iterator below valid. Without a session it is empty, and the lookup
    // ends in the not-running text.
    const TermForwards::Runs runs = session ? session->forwards.runs.value() : TermForwards::Runs();
    const auto run = runs.constFind(m_forward->uuid);
    if (run == runs.cend()) {
        m_standing->setText(text(kNotRunning));
        return;
    }
    switch (run->state) {
    case ForwardRun::State::Starting:
        m_standing->setText(text(kStarting));
        return;
    case ForwardRun::State::Failed:
        m_standing->setText(text(kStartFailed).arg(run->reason));
        return;
    case ForwardRun::State::Running: {
        const bool local = m_forward->type == kLocalType;
        // The address is that of the listening side, but the port comes from the run rather than
        // from the saved tunnel.
        QString standing = text(local ? kListeningHere : kListeningOnServer)
                               .arg(local ? m_forward->localIP : m_forward->remoteHost)
                               .arg(run->port);
        // A running tunnel can still carry a reason: its last failed connection, which is added to
        // the line without replacing it.
        if (!run->reason.isEmpty())
            standing += text(kLastFailure).arg(run->reason);
        m_standing->setText(standing);
        return;
    }
    }
}
