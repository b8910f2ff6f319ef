#pragma once

#include "base/result.h"
#include "platform/code_page_converter.h"

#include <QByteArray>
#include <QStringView>

#include <memory>

// Encodes typed text into a code page, all or nothing: text with a character the code page lacks gives no
// bytes at all, since a half-sent command line is worse than none.
class CodePageEncoder
{
public:
    CodePageEncoder(std::unique_ptr<CodePageConverter> converter, QString codePage);

    Result<QByteArray> encode(QStringView text);

private:
    std::unique_ptr<CodePageConverter> m_converter;
    QString m_codePage;
};
