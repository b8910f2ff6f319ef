/*
 * Delays work with a single-shot Qt timer, unless replace() has installed another clock, which is
 * held as a bare pointer and must outlive its use.
 */
#include "view/desktop/term/widget/carousel_clock.h"

#include <QTimer>

namespace {

CarouselClock *&installed()
{
    static CarouselClock *clock = nullptr;
    return clock;
}

} // namespace

void CarouselClock::after(int ms, QObject *context, std::function<void()> work)
{
    QTimer::singleShot(ms, context, std::move(work));
}

CarouselClock &CarouselClock::current()
{
    static CarouselClock real;
    return installed() ? *installed() : real;
}

void CarouselClock::replace(CarouselClock *clock)
{
    installed() = clock;
}
