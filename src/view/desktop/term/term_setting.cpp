/*
 * Loads a setting by name and hands its value to a callback, and converts stored values of several
 * kinds to a number.
 */
#include "view/desktop/term/term_setting.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"

#include <QPointer>

void TermSetting::read(const QString &name, QObject *context, Use use)
{
    // Loading may finish after the context is destroyed; the QPointer then turns null and the
    // result is dropped.
    QPointer<QObject> alive(context);
    Locator::getOrPut<ConfigServiceLogic>().loadConfig(
        name, [alive, use = std::move(use)](Result<ConfigServiceLogic::Ptr> loaded) {
            if (!alive)
                return;
            if (!loaded) {
                ErrorHook::report(loaded.error());
                return use(nullptr);
            }
            // The pointer leads into the loaded record, so the callback should copy what it wants
            // to keep.
            use(loaded.value() ? &loaded.value()->value : nullptr);
        });
}

std::optional<double> TermSetting::number(const StoreValue &value)
{
    switch (value.kind()) {
    case StoreValue::Kind::Int:
        return double(value.toInt());
    case StoreValue::Kind::Double:
        return value.toDouble();
    case StoreValue::Kind::Text: {
        bool ok = false;
        // Surrounding spaces are ignored and the decimal sign is a point: " 18.5 " gives 18.5,
        // while "18,5" gives no number.
        const double parsed = value.toText().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(parsed) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}
