/*
 * Reads a market category from JSON in two passes. The first runs checkMember over
 * kCheckedMembers, which covers members that have no field in the record, and stops at the first
 * failure. Only then does ReplyRecord::fromJson fill the fields that schema() names.
 */
#include "core/model/command_market_class_model.h"

#include "core/model/field_form.h"

namespace {

struct CheckedMember
{
    const char *key;
    bool nullable;
    bool (*hasKind)(const QJsonValue &);
};

bool isInteger(const QJsonValue &value)
{
    // The converted number is dropped and only the verdict counts: 3 passes, 3.5 and "3" do not.
    qint64 unused = 0;
    return FieldForm<qint64>::fromJson(value, unused);
}

bool isText(const QJsonValue &value)
{
    return value.isString();
}

const CheckedMember kCheckedMembers[] = {
    {"sort", false, isInteger},
    {"createTime", false, isText},
    {"updateTime", false, isText},
    {"userId", true, isInteger},
};

Status checkMember(const QJsonObject &json, const CheckedMember &member)
{
    const QJsonValue value = json.value(QLatin1String(member.key));
    const bool absent = value.isNull() || value.isUndefined();
    // An absent member passes only if it is nullable, and hasKind is not asked about it. A null
    // userId passes, a null sort "is missing", and a sort of "1" "has the wrong kind".
    if (absent ? member.nullable : member.hasKind(value))
        return {};
    return Status::failure(QStringLiteral("CommandMarketClassModel: member \"%1\" %2.")
                               .arg(QLatin1String(member.key), absent ? "is missing" : "has the wrong kind"));
}

}

const RecordSchema<CommandMarketClassModel> &CommandMarketClassModel::schema()
{
    using C = CommandMarketClassModel;
    static const RecordSchema<C> schema("CommandMarketClassModel", {
        recordField<&C::id>("id", kNotStored),
        recordField<&C::name>("name", kNotStored),
    });
    return schema;
}

Result<CommandMarketClassModel> CommandMarketClassModel::fromJson(const QJsonObject &json)
{
    for (const CheckedMember &member : kCheckedMembers) {
        if (const Status checked = checkMember(json, member); !checked)
            return Result<CommandMarketClassModel>::failure(checked.error());
    }
    return ReplyRecord::fromJson(json);
}
