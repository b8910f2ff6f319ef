/*
 * Adds, starts, stops and deletes the tunnels of one terminal session and reports each outcome in
 * a toast. The session is held weakly and locked for each action, so this object never keeps a
 * closed session alive; adding and toggling then do nothing. Storing goes through the forward
 * service, whose callbacks carry their own copies of what they need instead of this object.
 */
#include "view/desktop/term/tunnel/tunnel_logic.h"
#include "core/logic/repository/save_failure.h"

#include "core/common/toast.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/model/term_model.h"
#include "view/desktop/term/tunnel/tunnel_widget_state.h"

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

void reportStored(const Status &stored)
{
    SaveFailure::show(stored);
}

} // namespace

TunnelLogic::TunnelLogic(std::weak_ptr<TermModel> session, ForwardServiceLogic &forwards)
    : m_session(std::move(session)), m_forwards(forwards)
{
}

// A tunnel named db gives "[db]:message"; without a name the message stands alone.
QString TunnelLogic::named(const QString &name, const QString &message)
{
    return name.isEmpty() ? message : QStringLiteral("[%1]:%2").arg(name, message);
}

void TunnelLogic::add(const TunnelWidgetState &form)
{
    const std::shared_ptr<TermModel> model = session();
    if (!model)
        return;
    const Result<std::shared_ptr<ForwardModel>> forward = form.forward(model->host->id);
    if (!forward) {
        // The form reports its errors as text, so an incomplete form is told from a wrong one by
        // comparing with the form's own constant. It only selects the title.
        const bool incomplete = forward.error() == text(TunnelWidgetState::kIncomplete);
        Toast::show(incomplete ? text(kIncompleteTitle) : text(kBadFormTitle), forward.error(), Toast::Kind::Warning);
        return;
    }
    // Started once stored: a tunnel whose save failed would run with no row to stop it by.
    m_forwards.addForward(forward.value(), [session = m_session, made = forward.value()](Status stored) {
        reportStored(stored);
        if (stored)
            start(session, made);
    });
}

void TunnelLogic::toggle(const std::shared_ptr<ForwardModel> &forward)
{
    const std::shared_ptr<TermModel> model = session();
    if (!model)
        return;
    if (!runs(forward->uuid)) {
        // Shown as running in this run of the program; what is stored stays as it was.
        forward->isRunning = true;
        start(m_session, forward);
        return;
    }
    // Only this session's run is stopped here, before the record is stored with isRunning off.
    model->forwards.stop(forward->uuid);
    forward->isRunning = false;
    const QString message = named(forward->name, text(kStopped));
    m_forwards.addForward(forward, [message](Status stored) {
        reportStored(stored);
        Toast::show(text(kNoticeTitle), message, Toast::Kind::Warning);
    });
}

// Needs no live session, as it works on the stored record alone. The message is built beforehand,
// so the callback does not depend on the model.
void TunnelLogic::remove(const std::shared_ptr<ForwardModel> &forward)
{
    // Deleting the record stops the tunnel in every session that runs it.
    const QString message = named(forward->name, text(kDeleted));
    m_forwards.deleteForward(forward->uuid, [message](Status deleted) {
        reportStored(deleted);
        Toast::show(text(kNoticeTitle), message, Toast::Kind::Warning);
    });
}

bool TunnelLogic::runs(const QString &uuid) const
{
    const std::shared_ptr<TermModel> model = session();
    if (!model)
        return false;
    const TermForwards::Runs &runs = model->forwards.runs.value();
    // A failed run stays in the map but counts as not running, so the next toggle starts it again
    // instead of stopping it.
    return runs.contains(uuid) && runs.value(uuid).state != ForwardRun::State::Failed;
}

void TunnelLogic::start(const std::weak_ptr<TermModel> &session, const std::shared_ptr<ForwardModel> &forward)
{
    const std::shared_ptr<TermModel> model = session.lock();
    if (!model)
        return;
    const QString name = forward->name;
    // The callback takes a copy of the name and so does not hold the model. Any state other than
    // Running is shown as a failed start, with the run's reason.
    model->startForward(forward, [name](const ForwardRun &run) {
        if (run.state == ForwardRun::State::Running)
            Toast::show(text(kNoticeTitle), named(name, text(kStarted)), Toast::Kind::Success);
        else
            Toast::show(text(kStartFailedTitle), named(name, run.reason), Toast::Kind::Error);
    });
}
