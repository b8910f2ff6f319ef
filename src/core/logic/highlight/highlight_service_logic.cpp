/*
 * Stores highlight rules in a record box and publishes them through a shared state list, which
 * each reload replaces as a whole. Starting opens the box, loads the list and adds a default rule
 * if it is empty. Adding and deleting hand the box a reload as follow-up.
 */
#include "core/logic/highlight/highlight_service_logic.h"

#include "core/common/locator.h"

#include <QDateTime>
#include <QUuid>

namespace {

const QString collection = QString::fromLatin1(HighlightServiceLogic::collectionName);
const QString defaultRuleName = QStringLiteral("ip地址");
const QString defaultRuleRegex = QStringLiteral("(\\d+\\.){3}\\d+(:\\d+)?");
const QString defaultRuleColor = QStringLiteral("#55A9D3");

} // namespace

HighlightServiceLogic::HighlightServiceLogic() : state(Locator::put<HighlightState>()), m_box(collection) {}

void HighlightServiceLogic::onInit()
{
    initBox();
}

// The default rule comes back only at a start that finds no rule, not when the user deletes
// the last one.
void HighlightServiceLogic::initBox()
{
    m_box.openThen([this] {
        reload();
        // Relies on the reload just above: before it, the list does not show what the box holds.
        if (state.highlights.value().isEmpty())
            addHighlight(defaultRule());
    });
}

void HighlightServiceLogic::reload()
{
    state.highlights.assign(m_box.all());
}

void HighlightServiceLogic::addHighlight(Ptr highlight, Done done)
{
    // Copied before the call, as the move could otherwise empty highlight first.
    const QString key = highlight->id;
    m_box.put(key, std::move(highlight), [this] { reload(); }, std::move(done));
}

void HighlightServiceLogic::deleteHighlight(const QString &id, Done done)
{
    m_box.remove(id, [this] { reload(); }, std::move(done));
}

HighlightServiceLogic::Ptr HighlightServiceLogic::defaultRule()
{
    auto rule = std::make_shared<HighlightModel>();
    rule->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    rule->name = defaultRuleName;
    rule->regex = defaultRuleRegex;
    rule->color = defaultRuleColor;
    rule->createdAt = QDateTime::currentDateTime();
    return rule;
}
