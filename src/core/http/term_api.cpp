/*
 * Sends the fields as a multipart form, not as JSON.
 */
#include "core/http/term_api.h"

void TermApi::command(const QVariantMap &fields, HttpService::Completion done)
{
    HttpService::shared().postForm(kCommandPath, fields, std::move(done));
}
