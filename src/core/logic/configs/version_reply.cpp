/*
 * Turns the data object of an API reply into a release, or into nothing; a missing note stays
 * empty.
 */
#include "core/logic/configs/version_reply.h"

#include <QJsonObject>

#include <cmath>

std::optional<VersionReply> VersionReply::from(const ApiEnvelope &reply)
{
    const QJsonObject data = reply.data().toObject();
    const QJsonValue number = data.value(QLatin1String("versNum"));
    const QJsonValue url = data.value(QLatin1String("downUrl"));
    if (!number.isDouble() || !url.isString())
        return std::nullopt;
    const double value = number.toDouble();
    // Doubles hold whole numbers exactly up to 2^53, about 9.007e15, so below this bound the cast
    // loses nothing; 1.5 fails the first test.
    if (value != std::trunc(value) || std::abs(value) > 9.0e15)
        return std::nullopt;
    return VersionReply{qint64(value), url.toString(), data.value(QLatin1String("note")).toString()};
}
