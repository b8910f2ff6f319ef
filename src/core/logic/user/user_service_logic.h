#pragma once

#include "core/logic/repository/record_box.h"
#include "core/logic/user/user_state.h"
#include "core/model/user_model.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The repository of the signed-in account (collection "user", keyed by the account's id). The
// collection holds one account at most: storing one removes every other, so that no stale
// token survives a change of account or a sign-out.
class UserServiceLogic
{
public:
    static constexpr char collectionName[] = "user";
    using Ptr = std::shared_ptr<UserModel>;
    using Done = StoreBox::Done;
    // Asks the online service for the account (GET "/user") and answers with the decoded reply
    // envelope, or with nothing when the request failed.
    using AccountRequest = std::function<void(std::function<void(std::optional<QJsonObject>)> reply)>;

    UserServiceLogic();

    // Publishes the stored account, if any, and then refreshes it from the online service.
    void onInit();

    // Until set, fetchUser finds no reply and changes nothing.
    void setAccountRequest(AccountRequest request);

    // On a reply whose success is true, stores and publishes the account of its data; else
    // nothing changes. done gets the store's outcome (ok when nothing was stored).
    void fetchUser(Done done = {});
    // Stores the account in place of any other and publishes it.
    void addUser(Ptr user, Done done = {});
    // Signs out: removes the stored account (and any other) and publishes none at once.
    void deleteUser(Ptr user, Done done = {});
    bool isLogin() const;
    // The token of the signed-in account; empty when signed out.
    QString token() const;

    UserState &state;

private:
    void initBox();
    void store(Ptr user, Done done);
    void publish(Ptr user);

    RecordBox<UserModel> m_box;
    AccountRequest m_accountRequest;
};
