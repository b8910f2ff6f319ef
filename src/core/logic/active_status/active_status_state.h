#pragma once

#include "core/common/observable.h"
#include "core/model/active_status_model.h"

#include <memory>

// The per-installation status record; null only until the repository has started.
class ActiveStatusState
{
public:
    Observable<std::shared_ptr<ActiveStatusModel>> activeStatus;
};
