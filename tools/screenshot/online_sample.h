#pragma once

#include "support/fake_online_service.h"

#include <QUrl>

// The online service of the pictures: 45 shared commands in three categories, and an assistant
// that streams a Markdown answer with a list, a code block and Chinese text.
class OnlineSample
{
public:
    OnlineSample();

    QUrl baseUrl() const { return m_service.baseUrl(); }

private:
    FakeOnlineService m_service;
};
