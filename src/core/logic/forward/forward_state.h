#pragma once

#include "core/common/observable_list.h"
#include "core/model/forward_model.h"

#include <memory>

// The saved tunnels, in key order.
class ForwardState
{
public:
    ObservableList<std::shared_ptr<ForwardModel>> forwards;
};
