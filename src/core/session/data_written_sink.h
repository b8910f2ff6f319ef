#pragma once

#include <QStringList>

// Where sessions announce their output: an empty list per chunk of a UTF-8 session, [session id, text] per
// piece written into a session in another encoding. The session manager broadcasts what it is given.
class DataWrittenSink
{
public:
    virtual ~DataWrittenSink() = default;
    virtual void add(const QStringList &event) = 0;
};
