#pragma once

#include <QByteArrayView>

#include <functional>

// Counts the bytes of a stream of chunks: each chunk adds its length to the running total, the callback hears
// the new total, and the chunk goes on unchanged.
class WithProgress
{
public:
    using Callback = std::function<void(qint64 total)>;

    explicit WithProgress(Callback callback);

    QByteArrayView pass(QByteArrayView chunk);

private:
    Callback m_callback;
    qint64 m_total = 0;
};
