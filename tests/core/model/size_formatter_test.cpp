/*
 * Checks the text SizeFormatter gives for an amount, a number of decimals and a starting unit,
 * mostly at the edges where the unit changes.
 */
#include "core/model/size_formatter.h"

#include <gtest/gtest.h>

namespace {

using Unit = SizeFormatter::Unit;

// The forms the screens use: rates in bytes with two places, file and process sizes with one,
// memory in kilobytes with two, disks in kilobytes with one.
TEST(SizeFormatterTest, EachFormSwitchesUnitAt1024)
{
    // The unit is chosen before rounding: 1048575 bytes are just under 1024 KB, so they stay in KB
    // and round up to "1024.00 KB", and one byte more gives "1.00 MB". GB is the largest unit, so
    // 1099511627776 bytes read "1024.00 GB". Amounts still in the starting unit show no decimals,
    // whatever was asked for, and a negative one such as -5 stays there too.
    const struct
    {
        qint64 amount;
        int decimals;
        Unit unit;
        const char *text;
    } cases[] = {
        {0, 2, Unit::Byte, "0 B"},
        {1023, 2, Unit::Byte, "1023 B"},
        {1024, 2, Unit::Byte, "1.00 KB"},
        {1536, 2, Unit::Byte, "1.50 KB"},
        {1048575, 2, Unit::Byte, "1024.00 KB"},
        {1048576, 2, Unit::Byte, "1.00 MB"},
        {1073741824, 2, Unit::Byte, "1.00 GB"},
        {1099511627776, 2, Unit::Byte, "1024.00 GB"},
        {512, 1, Unit::Byte, "512 B"},
        {1536, 1, Unit::Byte, "1.5 KB"},
        {1073741823, 1, Unit::Byte, "1024.0 MB"},
        {1073741824, 1, Unit::Byte, "1.0 GB"},
        {1023, 2, Unit::Kilobyte, "1023 KB"},
        {1024, 2, Unit::Kilobyte, "1.00 MB"},
        {1048576, 2, Unit::Kilobyte, "1.00 GB"},
        {1073741824, 2, Unit::Kilobyte, "1024.00 GB"},
        {1023, 1, Unit::Kilobyte, "1023 KB"},
        {1024, 1, Unit::Kilobyte, "1.0 MB"},
        {1048575, 1, Unit::Kilobyte, "1024.0 MB"},
        {1048576, 1, Unit::Kilobyte, "1.0 GB"},
        {-5, 1, Unit::Kilobyte, "-5 KB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SizeFormatter::formatSize(c.amount, c.decimals, c.unit), QString::fromLatin1(c.text))
            << c.amount << " " << c.decimals << " " << int(c.unit);
}

} // namespace
