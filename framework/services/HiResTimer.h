// The global stopwatch over the performance counter (the frame-rate overlay
// reads it), and the processor's time-stamp rate.
#pragma once

#include <cstdint>

namespace Vesk
{
class HiResTimer
{
public:
    HiResTimer() = default;
    void Start();
    void Measure();
    void Stop();
    // A stopped timer returns its last duration without reading the counter.
    double ElapsedMs();

private:
    int64_t mStartCount = 0;
    double mDuration = 0.0;
    bool mRunning = false;
};

extern HiResTimer gHiResTimer;

// Time-stamp ticks in one hundredth of a second, times 100; 0 without a
// performance counter.
int64_t MeasureCpuTicksPerSecond();
// Measured once; never below 1.
int64_t CpuTicksPerSecond();
// The processor's time-stamp counter.
uint64_t ReadTimeStamp();
}
