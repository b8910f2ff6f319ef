/*
 * Stores the known-hosts path; the dialogs stay null until set.
 */
#include "session_services.h"

SessionServices::SessionServices(QString knownHostsPath) : m_knownHostsPath(std::move(knownHostsPath))
{
}
