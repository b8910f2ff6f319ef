/*
 * Describes a shared market command for reading from JSON and renders one as a single line of
 * debug text. The schema marks its fields kNotStored, so they have names but no stored index.
 * toString() fills kDebugForm by position, so the form and the argument list have to change
 * together.
 */
#include "core/model/command_market_model.h"

#include "core/model/debug_text.h"

namespace {
// The numbers follow the argument order in toString(): useNum is the tenth argument and fills %10.
// A field inserted in the middle shifts the numbers after it.
const QString kDebugForm = QStringLiteral(
    "CommandMarketModel{id: %1, parentId: %2, userId: %3, classId: %4, title: %5, remark: %6, "
    "content: %7, share: %8, score: %9, useNum: %10, likeNum: %11, createTime: %12, updateTime: %13, "
    "deleted: %14, commandClassName: %15, myself: %16, use: %17, like: %18, userName: %19}");
}

const RecordSchema<CommandMarketModel> &CommandMarketModel::schema()
{
    using C = CommandMarketModel;
    // A reply may leave out userId, title and remark, which then keep 0 or an empty text. The
    // other fields have no rule of their own and are not nullable, so a reply without one of them
    // cannot be read.
    static const RecordSchema<C> schema("CommandMarketModel", {
        recordField<&C::id>("id", kNotStored),
        recordField<&C::parentId>("parentId", kNotStored),
        recordField<&C::userId>("userId", kNotStored, {.inJson = Missing::Default}),
        recordField<&C::classId>("classId", kNotStored),
        recordField<&C::title>("title", kNotStored, {.inJson = Missing::Default}),
        recordField<&C::remark>("remark", kNotStored, {.inJson = Missing::Default}),
        recordField<&C::content>("content", kNotStored),
        recordField<&C::share>("share", kNotStored),
        recordField<&C::score>("score", kNotStored),
        recordField<&C::useNum>("useNum", kNotStored),
        recordField<&C::likeNum>("likeNum", kNotStored),
        recordField<&C::createTime>("createTime", kNotStored),
        recordField<&C::updateTime>("updateTime", kNotStored),
        recordField<&C::deleted>("deleted", kNotStored),
        recordField<&C::commandClassName>("commandClassName", kNotStored),
        recordField<&C::myself>("myself", kNotStored),
        recordField<&C::use>("use", kNotStored),
        recordField<&C::like>("like", kNotStored),
        recordField<&C::userName>("userName", kNotStored),
        recordField<&C::syncCommandId>("syncCommandId", kNotStored),
    });
    return schema;
}

QString CommandMarketModel::toString() const
{
    // One pass: a placeholder inside a field's text must not be filled by a later argument.
    return kDebugForm.arg(id, debugText(parentId), debugText(userId), debugText(classId), title, remark,
                          content, debugText(share), debugText(score), debugText(useNum), debugText(likeNum),
                          createTime, updateTime, debugText(deleted), commandClassName, debugText(myself),
                          debugText(use), debugText(like), userName);
}
