#pragma once

#include "core/model/field_form.h"
#include "core/model/store_json.h"

// A field's value in a debug text: a text as it is, null as "null", anything else as JSON.
template <typename M>
QString debugText(const M &value)
{
    return StoreJson::debugText(FieldForm<M>::toStore(value));
}
