#pragma once

#include "core/common/observable_list.h"
#include "core/model/certificate_model.h"

#include <memory>

// The stored private keys, in key order.
class CertificateState
{
public:
    ObservableList<std::shared_ptr<CertificateModel>> certificates;
};
