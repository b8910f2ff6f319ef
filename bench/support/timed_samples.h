#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <vector>

// CPU seconds, user and system, of this process (RUSAGE_SELF) or of its children that were waited for
// (RUSAGE_CHILDREN).
inline double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The wall time and CPU of one timed run.
struct TimedRun
{
    double seconds = 0;
    double cpu = 0;
};

// The runs of one contender, judged by their medians: a single run says more about the machine's other
// work at that moment than about the contender.
class TimedSamples
{
public:
    void add(TimedRun run)
    {
        m_seconds.push_back(run.seconds);
        m_cpu.push_back(run.cpu);
    }
    int count() const { return int(m_seconds.size()); }
    double seconds() const { return median(m_seconds); }
    double cpu() const { return median(m_cpu); }

    // The middle value; the mean of the two middle ones for an even count.
    static double median(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        const auto middle = values.begin() + values.size() / 2;
        std::nth_element(values.begin(), middle, values.end());
        if (values.size() % 2)
            return *middle;
        return (*middle + *std::max_element(values.begin(), middle)) / 2;
    }

private:
    std::vector<double> m_seconds;
    std::vector<double> m_cpu;
};
