#include "platform/ping_command.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

// Letters, digits, "-" and "_" in labels that neither start nor end with "-", up to 253 characters.
const QRegularExpression kHostName(QStringLiteral(
    R"(^(?=.{1,253}\z)[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?(?:\.[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?)*\.?\z)"));
// What an address literal can hold; QHostAddress would also take surrounding blanks.
const QRegularExpression kAddressCharacters(QStringLiteral(R"(^[0-9A-Za-z:.%_-]+\z)"));

} // namespace

namespace PingCommand {

bool isPlainAddress(const QString &address)
{
    if (kHostName.match(address).hasMatch())
        return true;
    return kAddressCharacters.match(address).hasMatch() && !address.startsWith(QLatin1Char('-'))
        && !QHostAddress(address).isNull();
}

}
