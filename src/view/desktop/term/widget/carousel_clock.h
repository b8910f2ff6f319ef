#pragma once

#include <QObject>

#include <functional>

// Runs work after a delay on the event loop; the carousel's timing goes through one so that a
// test can step the time itself. The work is dropped once `context` is gone.
class CarouselClock
{
public:
    virtual ~CarouselClock() = default;
    virtual void after(int ms, QObject *context, std::function<void()> work);

    // The clock new carousels use; the real timer by default.
    static CarouselClock &current();
    // A null clock puts the real one back.
    static void replace(CarouselClock *clock);
};
