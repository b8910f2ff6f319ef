#pragma once

#include "base/result.h"

#include <gtest/gtest.h>

// For asserting on a Status or Result so that a failure shows its reason: ASSERT_TRUE(isOk(sshd.start())).
template <typename T>
::testing::AssertionResult isOk(const Result<T> &result)
{
    if (result.ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.error().toStdString();
}
