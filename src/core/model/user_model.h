#pragma once

#include "core/model/schema_record.h"

#include <QString>

#include <optional>

// The signed-in account, as the online service describes it.
class UserModel : public SchemaRecord<UserModel>
{
public:
    static constexpr int typeId = 3;
    static const RecordSchema<UserModel> &schema();
    using SchemaRecord::fromJson;

    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> pwd;
    std::optional<QString> token; // the value of the request header otoken
    std::optional<QString> email;
    std::optional<QString> createAt;
    std::optional<QString> regIp;
    std::optional<QString> source;
    std::optional<QString> personId;
    std::optional<QString> shareToken;
    qint64 status = 0;
    std::optional<bool> friend_ = false; // "friend" is a C++ keyword
};
