/*
 * Converts between a date-time's millisecond count and the f64 stored for it, checking the same
 * inclusive bound in both directions. Counts within that bound stay below 2^53, so a double holds
 * them exactly.
 */
#include "core/storage/epoch_millis.h"

#include "core/storage/binary_reader.h"
#include "core/storage/binary_writer.h"
#include "core/storage/store_error.h"

#include <cmath>

namespace {

constexpr qint64 maxMillis = 8'640'000'000'000'000;

StoreError outOfRange(const QString &millis)
{
    return StoreError(QStringLiteral("Date-time out of range: %1 ms since the epoch.").arg(millis));
}

} // namespace

qint64 EpochMillis::read(BinaryReader &reader)
{
    const double millis = reader.readF64();
    // The negated comparison also refuses NaN, which compares false with everything and has no
    // defined conversion to qint64.
    if (!(std::abs(millis) <= double(maxMillis)))
        throw outOfRange(QString::number(millis));
    // A fraction is dropped toward zero: -1.5 becomes -1.
    return qint64(millis);
}

void EpochMillis::write(BinaryWriter &writer, const QDateTime &time)
{
    if (!time.isValid())
        throw StoreError(QStringLiteral("Cannot write an invalid date-time."));
    // QDateTime keeps whole milliseconds, so its count is already rounded toward negative infinity.
    const qint64 millis = time.toMSecsSinceEpoch();
    if (millis < -maxMillis || millis > maxMillis)
        throw outOfRange(QString::number(millis));
    writer.writeF64(double(millis));
}
