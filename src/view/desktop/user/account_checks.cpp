/*
 * Checks the account forms for empty fields and differing passwords, but not whether an address or
 * code is well formed. Each form's check returns one message per field in the order of its
 * parameters, where an empty string means the field is fine. passed() then reduces such a list to
 * a single answer.
 */
#include "view/desktop/user/account_checks.h"

#include <algorithm>
#include <utility>

namespace {
QString filled(const QString &field, const char *message)
{
    return field.isEmpty() ? QString::fromUtf8(message) : QString();
}

// The password and its confirmation: each empty one has its own message, and two that differ
// both show the mismatch.
std::pair<QString, QString> confirmed(const QString &password, const QString &confirmation)
{
    QString first = filled(password, AccountChecks::kNoPassword);
    QString second = filled(confirmation, AccountChecks::kNoConfirmation);
    // Compared only when both are filled, so an empty field keeps its own message: "abc" with ""
    // gives an empty first and kNoConfirmation second, while "abc" with "abd" gives kMismatch
    // twice.
    if (first.isEmpty() && second.isEmpty() && password != confirmation)
        first = second = QString::fromUtf8(AccountChecks::kMismatch);
    return {first, second};
}
} // namespace

QList<QString> AccountChecks::login(const QString &name, const QString &password)
{
    return {filled(name, kNoNameOrEmail), filled(password, kNoPassword)};
}

QList<QString> AccountChecks::registration(const QString &name, const QString &email, const QString &code,
                                           const QString &password, const QString &confirmation)
{
    const auto [first, second] = confirmed(password, confirmation);
    return {filled(name, kNoName), filled(email, kNoEmail), filled(code, kNoCode), first, second};
}

QList<QString> AccountChecks::passwordReset(const QString &email, const QString &code, const QString &password,
                                            const QString &confirmation)
{
    const auto [first, second] = confirmed(password, confirmation);
    return {filled(email, kNoEmail), filled(code, kNoCode), first, second};
}

QList<QString> AccountChecks::emailChange(const QString &email, const QString &code, const QString &newEmail,
                                          const QString &newCode)
{
    return {filled(email, kNoEmail), filled(code, kNoCode), filled(newEmail, kNoNewEmail),
            filled(newCode, kNoNewCode)};
}

bool AccountChecks::passed(const QList<QString> &messages)
{
    // An empty list passes too, since all_of is true when there are no elements.
    return std::all_of(messages.begin(), messages.end(), [](const QString &message) { return message.isEmpty(); });
}
