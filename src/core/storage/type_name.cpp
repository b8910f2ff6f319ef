/*
 * Turns a type_info into a readable name, by demangling it where the C++ ABI header exists and by
 * stripping the class-key elsewhere.
 */
#include "core/storage/type_name.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#endif

QString readableTypeName(const std::type_info &type)
{
#if __has_include(<cxxabi.h>)
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer must release it with free.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    if (status == 0 && name)
        return QString::fromUtf8(name.get());
    return QString::fromUtf8(type.name());
#else
    // MSVC's names are already readable but carry the class-key.
    QString name = QString::fromUtf8(type.name());
    name.remove(QStringLiteral("class ")).remove(QStringLiteral("struct "));
    return name;
#endif
}
