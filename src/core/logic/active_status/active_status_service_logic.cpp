/*
 * Keeps one status record in a box and mirrors it into the shared ActiveStatusState. Opening the
 * box publishes the stored record or creates a blank one; later edits read the first record,
 * change it, write it back and publish it. Edits need onInit() to have opened the box.
 */
#include "core/logic/active_status/active_status_service_logic.h"

#include "core/common/locator.h"

namespace {
const QString collection = QString::fromLatin1(ActiveStatusServiceLogic::collectionName);
const QString statusKey = QStringLiteral("1");
const QString noStatusRecord = QStringLiteral("No status record is stored.");
}

ActiveStatusServiceLogic::ActiveStatusServiceLogic() : state(Locator::put<ActiveStatusState>()), m_box(collection) {}

void ActiveStatusServiceLogic::onInit()
{
    initBox();
}

void ActiveStatusServiceLogic::initBox()
{
    m_box.openThen([this] {
        const QList<Ptr> stored = m_box.all();
        if (!stored.isEmpty())
            return publish(stored.first());
        auto created = std::make_shared<ActiveStatusModel>();
        created->id = statusKey;
        created->noticeRead = QString();
        // The new record is published from the put's callback, not ahead of the write.
        m_box.put(statusKey, created, [this, created] { publish(created); }, {});
    });
}

void ActiveStatusServiceLogic::updateSkipVersion(qint64 version, Done done)
{
    change([version](ActiveStatusModel &status) { status.skipVersion = version; }, std::move(done));
}

void ActiveStatusServiceLogic::noticeRead(const QString &noticeId, Done done)
{
    change([noticeId](ActiveStatusModel &status) { status.noticeRead = noticeId; }, std::move(done));
}

void ActiveStatusServiceLogic::change(const std::function<void(ActiveStatusModel &)> &edit, Done done)
{
    // Both early exits report through done: a box that is not open passes on its own status, an
    // empty one gives noStatusRecord.
    if (Status open = m_box.checkOpen(); !open)
        return ErrorHook::deliver(done, open);
    const QList<Ptr> stored = m_box.all();
    if (stored.isEmpty())
        return ErrorHook::deliver(done, Status::failure(noStatusRecord));
    const Ptr status = stored.first();
    edit(*status);
    m_box.put(status->id, status, [this, status] { publish(status); }, std::move(done));
}

void ActiveStatusServiceLogic::publish(Ptr status)
{
    // change() edits the object behind the pointer, so the pointer need not differ from the one
    // held; refresh() follows for that case.
    state.activeStatus.set(std::move(status));
    state.activeStatus.refresh();
}
