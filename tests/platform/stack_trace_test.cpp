/*
 * Checks that a captured stack trace numbers its frames from #0, shows demangled names and starts
 * one frame further out when told to skip one.
 */
#include "platform/stack_trace.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(StackTrace, NumbersDemangledFramesFromTheCaller)
{
    QString trace;
    QString shorter;
    // Qt's own exported frames sit below the lambda, so there are names to demangle.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] {
        trace = StackTrace::capture();
        shorter = StackTrace::capture(1);
    }, Qt::DirectConnection);

    const QStringList frames = trace.split(u'\n');
    ASSERT_GT(frames.size(), 3);
    for (int i = 0; i < frames.size(); ++i)
        EXPECT_TRUE(frames[i].startsWith(QStringLiteral("#%1 ").arg(i))) << frames[i].toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("QMetaObject::invokeMethodImpl("))) << trace.toStdString();
    EXPECT_FALSE(trace.contains(QStringLiteral("(_Z"))) << trace.toStdString();
    // Both captures run in the same lambda, so their stacks are equally deep and the argument 1
    // must cost exactly one line.
    EXPECT_EQ(shorter.split(u'\n').size(), frames.size() - 1);
}

} // namespace
