#pragma once

#include "core/common/observable.h"
#include "core/model/user_model.h"

#include <memory>

// The signed-in account, or null while none is.
class UserState
{
public:
    Observable<std::shared_ptr<UserModel>> user;
};
