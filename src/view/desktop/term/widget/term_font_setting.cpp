#include "view/desktop/term/widget/term_font_setting.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/term_setting.h"

#include <optional>

namespace {

// A record that holds no number is reported; a missing one is not.
std::optional<double> storedSize(const StoreValue *value)
{
    if (!value)
        return std::nullopt;
    const std::optional<double> size = TermSetting::number(*value);
    if (!size)
        ErrorHook::report(TermFontSetting::kNotANumber);
    return size;
}

} // namespace

void TermFontSetting::load(QObject *context, Applied applied) const
{
    TermSetting::read(kName, context, [logic = m_logic, applied = std::move(applied)](const StoreValue *value) {
        const std::optional<double> size = storedSize(value);
        if (!size)
            return;
        logic->setFontSize(*size);
        applied();
    });
}

void TermFontSetting::step(int delta, Applied applied) const
{
    TermSetting::read(kName, m_logic, [logic = m_logic, delta, applied = std::move(applied)](const StoreValue *value) {
        const std::optional<double> stored = storedSize(value);
        if (!stored)
            return;
        const double size = qMax(*stored + delta, TermState::kMinFontSize);
        Locator::getOrPut<ConfigServiceLogic>().updateConfig(kName, size);
        logic->setFontSize(size);
        applied();
    });
}
