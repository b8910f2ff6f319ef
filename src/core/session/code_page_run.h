#pragma once

#include "platform/code_page_converter.h"

#include <QByteArray>
#include <QByteArrayView>

// Converts input until the converter stops for a reason other than a full output, which it grows.
struct CodePageRun
{
    QByteArray output;
    qsizetype read = 0;
    CodePageConverter::Stop stop = CodePageConverter::Stop::Done;

    static CodePageRun convert(CodePageConverter &converter, QByteArrayView input, qsizetype outputGuess);
};
