/*
 * Checks that SerialParams takes the port and the baud rate from a host's optional parameter map
 * only when each has the right type, and that its own map reads back to the same values.
 */
#include "core/model/serial_params.h"

#include <gtest/gtest.h>

namespace {

// The editor and the session read a host's port and rate through this one reader, so they
// cannot disagree on a record.
TEST(SerialParamsTest, ReadsOnlyAPortTextAndAWholeRate)
{
    const QString port = QString::fromLatin1(SerialParams::kPortKey);
    const QString rate = QString::fromLatin1(SerialParams::kBaudRateKey);
    // The two values are judged separately. A port stored as the number 3 reads as empty while the
    // rate 9600 beside it still counts; a rate stored as the text "57600" is not converted and
    // stays unset.
    const struct
    {
        const char *name;
        std::optional<StoreMap> map;
        QString port;
        std::optional<qint64> baudRate;
    } cases[] = {
        {"no map", std::nullopt, {}, std::nullopt},
        {"both", StoreMap{{port, QStringLiteral("COM3")}, {rate, qint64(57600)}}, QStringLiteral("COM3"), 57600},
        {"no rate", StoreMap{{port, QStringLiteral("COM3")}}, QStringLiteral("COM3"), std::nullopt},
        {"rate as text", StoreMap{{port, QStringLiteral("COM3")}, {rate, QStringLiteral("57600")}}, QStringLiteral("COM3"),
         std::nullopt},
        {"port as number", StoreMap{{port, qint64(3)}, {rate, qint64(9600)}}, {}, 9600},
        {"other keys", StoreMap{{QStringLiteral("x"), QStringLiteral("COM3")}, {qint64(1), qint64(9600)}}, {}, std::nullopt},
    };
    for (const auto &c : cases) {
        const SerialParams read = SerialParams::of(c.map);
        EXPECT_EQ(read.port, c.port) << c.name;
        EXPECT_EQ(read.baudRate, c.baudRate) << c.name;
    }
    // Writing must use the keys and value types that reading accepts, which this round trip
    // checks.
    const SerialParams written{QStringLiteral("/dev/ttyUSB0"), 115200};
    const SerialParams back = SerialParams::of(written.toMap());
    EXPECT_EQ(back.port, written.port);
    EXPECT_EQ(back.baudRate, written.baudRate);
}

} // namespace
