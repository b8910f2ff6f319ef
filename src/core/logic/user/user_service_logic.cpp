#include "core/logic/user/user_service_logic.h"

#include "core/common/locator.h"

namespace {

const QString collection = QString::fromLatin1(UserServiceLogic::collectionName);
const QString successMember = QStringLiteral("success");
const QString dataMember = QStringLiteral("data");
const QString noAccountId = QStringLiteral("The account has no id.");

} // namespace

UserServiceLogic::UserServiceLogic() : state(Locator::put<UserState>()), m_box(collection) {}

void UserServiceLogic::onInit()
{
    initBox();
}

// Without a stored account nothing is asked of the online service.
void UserServiceLogic::initBox()
{
    m_box.openThen([this] {
        const QList<Ptr> stored = m_box.all();
        if (stored.isEmpty())
            return;
        publish(stored.first());
        fetchUser();
    });
}

void UserServiceLogic::setAccountRequest(AccountRequest request)
{
    m_accountRequest = std::move(request);
}

void UserServiceLogic::fetchUser(Done done)
{
    if (!m_accountRequest)
        return ErrorHook::deliver(done, {});
    m_accountRequest([this, done](std::optional<QJsonObject> reply) {
        if (!reply || reply->value(successMember) != QJsonValue(true))
            return ErrorHook::deliver(done, {});
        Result<Ptr> user = UserModel::fromJson(reply->value(dataMember).toObject());
        if (!user)
            return ErrorHook::deliver(done, Status::failure(user.error()));
        store(user.value(), done);
    });
}

void UserServiceLogic::addUser(Ptr user, Done done)
{
    store(std::move(user), std::move(done));
}

// Every stored account goes, not only the given one: signed out means none is stored.
void UserServiceLogic::deleteUser(Ptr, Done done)
{
    publish(nullptr);
    m_box.removeAll(m_box.keys(), {}, std::move(done));
}

bool UserServiceLogic::isLogin() const
{
    return state.user.value() != nullptr;
}

QString UserServiceLogic::token() const
{
    const Ptr &user = state.user.value();
    return user ? user->token.value_or(QString()) : QString();
}

// The other accounts are removed first: a failed removal stores nothing, so a stale account
// is never left beside the new one.
void UserServiceLogic::store(Ptr user, Done done)
{
    if (!user->id)
        return ErrorHook::deliver(done, Status::failure(noAccountId));
    const QString key = *user->id;
    QList<QString> others = m_box.keys();
    others.removeAll(key);
    m_box.removeAll(others, {}, [this, key, user, done](Status removed) {
        if (!removed)
            return ErrorHook::deliver(done, removed);
        m_box.put(key, user, [this, user] { publish(user); }, done);
    });
}

void UserServiceLogic::publish(Ptr user)
{
    state.user.set(std::move(user));
    state.user.refresh();
}
