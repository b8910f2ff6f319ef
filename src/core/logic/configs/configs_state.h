#pragma once

#include "core/common/observable_list.h"
#include "core/model/friend.h"
#include "core/model/qr_code_model.h"

// The settings page's two lists from the online service, kept for the whole run.
class ConfigsState
{
public:
    ObservableList<QRCodeModel> qrCodes;
    ObservableList<Friend> friends;
};
