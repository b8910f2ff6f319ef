/*
 * Describes how the account's members map to record fields, giving each a key and a distinct
 * number.
 */
#include "core/model/user_model.h"

const RecordSchema<UserModel> &UserModel::schema()
{
    using U = UserModel;
    // Built on the first call and shared by later ones. The numbers do not follow the listing
    // order: token stands fourth but has 10, so give them explicitly when adding a field.
    static const RecordSchema<U> schema("UserModel", {
        recordField<&U::id>("id", 1),
        recordField<&U::name>("name", 2),
        recordField<&U::pwd>("pwd", 3, {.secret = alwaysSecret}),
        recordField<&U::token>("token", 10, {.secret = alwaysSecret}),
        recordField<&U::email>("email", 4),
        recordField<&U::createAt>("createAt", 5),
        recordField<&U::regIp>("regIp", 6),
        recordField<&U::source>("source", 7),
        recordField<&U::personId>("personId", 8),
        recordField<&U::shareToken>("shareToken", 9),
        recordField<&U::status>("status", 11),
        recordField<&U::friend_>("friend", 13, {.inJson = Missing::Default}),
    });
    return schema;
}
