/*
 * Keeps the saved tunnels in a record box and publishes them through a shared state list. Each
 * write or removal hands the box a reload as its follow-up, and a reload replaces the whole list
 * with what the box holds. The lookups read the list and not the box, so they see a change only
 * once a reload has run.
 */
#include "core/logic/forward/forward_service_logic.h"

#include "core/common/locator.h"
#include "core/logic/repository/first_by_key.h"

namespace {
const QString collection = QString::fromLatin1(ForwardServiceLogic::collectionName);
}

ForwardServiceLogic::ForwardServiceLogic() : state(Locator::put<ForwardState>()), m_box(collection)
{
    m_box.mirror(state.forwards, &ForwardModel::uuid);
}

void ForwardServiceLogic::onInit()
{
    initBox();
}

void ForwardServiceLogic::initBox()
{
    m_box.openThen([this] { reload(); });
}

void ForwardServiceLogic::reload()
{
    state.forwards.assign(m_box.all());
}

void ForwardServiceLogic::addForward(Ptr forward, Done done)
{
    // Copied before the call, because arguments are evaluated in no fixed order and the move could
    // empty forward before its uuid is read.
    const QString key = forward->uuid;
    m_box.put(key, std::move(forward), [this] { reload(); }, std::move(done));
}

void ForwardServiceLogic::addForwards(const QList<Ptr> &forwards, Done done)
{
    m_box.putAll(forwards, &ForwardModel::uuid, [this] { reload(); }, std::move(done));
}

void ForwardServiceLogic::deleteForward(const QString &uuid, Done done)
{
    m_box.remove(uuid, [this] { reload(); }, std::move(done));
}

QList<ForwardServiceLogic::Ptr> ForwardServiceLogic::getForwardsByHostUUID(const QString &hostUUID) const
{
    QList<Ptr> found;
    for (const Ptr &forward : state.forwards.value()) {
        if (forward->hostUUID == hostUUID)
            found.append(forward);
    }
    return found;
}

ForwardServiceLogic::Ptr ForwardServiceLogic::getForwardById(const QString &uuid) const
{
    return firstByKey(state.forwards.value(), &ForwardModel::uuid, uuid);
}
