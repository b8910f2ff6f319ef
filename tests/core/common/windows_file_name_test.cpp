/*
 * Checks, through a table of paths, that forbidden characters are replaced in the last segment
 * alone while the path is normalised.
 */
#include "core/common/windows_file_name.h"

#include "core/common/text_cases.h"

namespace {

TEST(WindowsFileName, CleansOnlyTheLastSegment)
{
    // A run of bad characters becomes one underscore, as x::y gives x_y, while the colon in the
    // folder dir:x stays.
    expectTextCases(&WindowsFileName::sanitizeWindowsFileName, {
        {u"C:\\tmp\\a|b?.log", u"C:\\tmp\\a_b_.log"},
        {u"x::y", u"x_y"},
        {u"report<1>.txt", u"report_1_.txt"},
        {u"C:\\tmp\\logs\\", u"C:\\tmp\\logs"},
        {u"C:/tmp//sub/./../a*b.txt", u"C:\\tmp\\a_b.txt"},
        {u"./a\"b.txt", u"a_b.txt"},
        {u"dir:x/name\u0001\u001F.txt", u"dir:x\\name_.txt"},
        {u"\\root\\*?*", u"\\root\\_"},
        {u"\\\\server\\share\\a|b", u"\\\\server\\share\\a_b"},
        {u"\\..\\a|b", u"\\a_b"},
        {u"../up|here", u"..\\up_here"},
        {u"plain.txt", u"plain.txt"},
    });
}

} // namespace
