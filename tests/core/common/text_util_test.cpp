#include "core/common/text_util.h"

#include "core/common/text_cases.h"

namespace {

TEST(TextUtil, LimitsLongTextsWithoutSplittingASurrogatePair)
{
    expectTextCases(&TextUtil::limitText, {
        {u"abcdefghij", u"abcdefghij"},
        {u"abcdefghijk", u"abcdefghij…"},
        {u"张三李四王五赵六钱七孙八", u"张三李四王五赵六钱七…"},
        // The emoji is units 10 and 11: cutting after unit 10 would leave half of it.
        {u"abcdefghi😀z", u"abcdefghi…"},
        {u"abcdefgh😀z", u"abcdefgh😀…"},
        {u"", u""},
    });
}

} // namespace
