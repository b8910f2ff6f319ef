/*
 * Collects the current call stack, lets the C library describe each frame, and replaces mangled
 * C++ names with readable ones where it can.
 */
#include "platform/stack_trace.h"

#include <QStringList>

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kMaxFrames = 64;

template <typename T>
using FreedByC = std::unique_ptr<T, decltype(&std::free)>;

// backtrace_symbols writes "object(mangled+0x1f) [0xaddress]"; only the name between "(" and
// "+" is demangled, the rest stays as the system wrote it.
QString readableFrame(const char *symbol)
{
    const std::string frame(symbol);
    const auto open = frame.find('(');
    // The search starts at the parenthesis because an object path such as libstdc++.so has plus
    // signs of its own.
    const auto plus = frame.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
        return QString::fromLocal8Bit(symbol);
    int status = 0;
    const FreedByC<char> name(abi::__cxa_demangle(frame.substr(open + 1, plus - open - 1).c_str(), nullptr, nullptr, &status),
                              &std::free);
    // Plain C names are not mangled and fail here, so their frames stay as they came.
    if (status != 0 || !name)
        return QString::fromLocal8Bit(symbol);
    return QString::fromLocal8Bit(frame.substr(0, open + 1) + name.get() + frame.substr(plus));
}

} // namespace

QString StackTrace::capture(int skip)
{
    void *frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    const FreedByC<char *> symbols(backtrace_symbols(frames, count), &std::free);
    if (!symbols)
        return {};
    QStringList lines;
    // Frame 0 is capture itself. Numbering follows the output list, so it starts at #0 whatever
    // was skipped.
    for (int i = 1 + skip; i < count; ++i)
        lines << QStringLiteral("#%1 %2").arg(lines.size()).arg(readableFrame(symbols.get()[i]));
    return lines.join(u'\n');
}
