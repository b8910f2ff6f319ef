/*
 * Moves the terminal font size between the stored setting and the shared terminal state: loading
 * copies it one way, stepping writes both. A value that cannot be read is reported and ends either
 * operation early.
 */
#include "view/desktop/term/widget/term_font_setting.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "view/desktop/term/term_logic.h"

#include <optional>

namespace {

std::optional<double> storedSize(const ConfigServiceLogic &configs)
{
    const Result<double> size = configs.state.values.read(config_key::termFontSize);
    if (!size) {
        ErrorHook::report(TermFontSetting::kNotANumber);
        return std::nullopt;
    }
    return size.value();
}

} // namespace

void TermFontSetting::load() const
{
    if (const std::optional<double> size = storedSize(Locator::getOrPut<ConfigServiceLogic>()))
        m_logic->setFontSize(*size);
}

void TermFontSetting::step(int delta) const
{
    ConfigServiceLogic &configs = Locator::getOrPut<ConfigServiceLogic>();
    const std::optional<double> stored = storedSize(configs);
    if (!stored)
        return;
    // With 14 stored and a delta of -1 the result is 13; anything under the minimum is raised to
    // it before it is stored.
    const double size = qMax(*stored + delta, TermState::kMinFontSize);
    configs.set(config_key::termFontSize, size);
    m_logic->setFontSize(size);
}
