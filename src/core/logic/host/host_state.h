#pragma once

#include "core/common/observable_list.h"
#include "core/model/host_model.h"

#include <memory>

// The stored hosts, in key order, as the views see them.
class HostState
{
public:
    ObservableList<std::shared_ptr<HostModel>> hosts;
};
