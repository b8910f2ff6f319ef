#pragma once

#include "core/storage/store_value.h"

#include <QString>

// A setting's value as the settings page writes it: numbers in decimal, texts as they are.
class ConfigValueText
{
public:
    static QString of(const StoreValue &value);
};
