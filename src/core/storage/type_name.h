#pragma once

#include <QString>

#include <typeinfo>

// The readable name of a C++ type, for error messages.
QString readableTypeName(const std::type_info &type);
