#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class StoreValue;

// Reads one setting for the terminal logic and views. The value is null when the record is
// missing or could not be read (that failure goes to the error hook); nothing is called once the
// context is gone.
class TermSetting
{
public:
    using Use = std::function<void(const StoreValue *value)>;

    static void read(const QString &name, QObject *context, Use use);
    // The value as a decimal number, whatever kind it was stored as (16, 17.0, "18").
    static std::optional<double> number(const StoreValue &value);
};
