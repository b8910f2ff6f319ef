/*
 * Turns a stored value into display text according to its kind; a kind outside the four listed
 * gives an empty string.
 */
#include "core/logic/config/config_value_text.h"

QString ConfigValueText::of(const StoreValue &value)
{
    switch (value.kind()) {
    case StoreValue::Kind::Int:
        return QString::number(value.toInt());
    case StoreValue::Kind::Double:
        // 18.0 comes out as "18", as the default format drops trailing zeros.
        return QString::number(value.toDouble());
    case StoreValue::Kind::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case StoreValue::Kind::Text:
        return value.toText();
    default:
        return {};
    }
}
