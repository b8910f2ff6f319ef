#pragma once

#include "core/logic/active_status/active_status_state.h"
#include "core/logic/repository/record_box.h"
#include "core/model/active_status_model.h"

#include <QString>

#include <functional>
#include <memory>

// The repository of the status record (collection "activeStatus", always under "1"): the last
// dismissed notice and the version the user chose to skip.
class ActiveStatusServiceLogic
{
public:
    static constexpr char collectionName[] = "activeStatus";
    using Ptr = std::shared_ptr<ActiveStatusModel>;
    using Done = StoreBox::Done;

    ActiveStatusServiceLogic();

    // Creates the record on first start.
    void onInit();

    void updateSkipVersion(qint64 version, Done done = {});
    void noticeRead(const QString &noticeId, Done done = {});

    ActiveStatusState &state;

private:
    void initBox();
    void change(const std::function<void(ActiveStatusModel &)> &edit, Done done);
    void publish(Ptr status);

    RecordBox<ActiveStatusModel> m_box;
};
