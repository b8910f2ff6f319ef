#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

// One row of a table of text transformations: what goes in, what must come out.
struct TextCase
{
    const char16_t *input;
    const char16_t *expected;
};

inline void expectTextCases(const std::function<QString(const QString &)> &transform, std::initializer_list<TextCase> cases)
{
    for (const TextCase &c : cases) {
        const QString input = QString::fromUtf16(c.input);
        EXPECT_EQ(transform(input), QString::fromUtf16(c.expected)) << input.toStdString();
    }
}
