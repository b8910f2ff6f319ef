/*
 * Repeats the stored call until it answers something other than SSH_AGAIN or time runs out. The
 * callback is emptied before it runs, so a later fail() reports nothing.
 */
#include "core/ssh/global_request.h"

#include <utility>

bool GlobalRequest::advance(ssh_session session)
{
    const int code = m_call();
    if (code == SSH_AGAIN) {
        if (!m_deadline.expired())
            return false;
        fail(StepDeadline::timedOutText());
        return true;
    }
    if (code != SSH_OK)
        fail(QString::fromUtf8(ssh_get_error(session)));
    else if (m_done)
        std::exchange(m_done, nullptr)({});
    return true;
}

void GlobalRequest::fail(const QString &reason)
{
    if (m_done)
        std::exchange(m_done, nullptr)(Status::failure(reason));
}
