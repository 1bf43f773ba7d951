/*
 * Measures CPU time for the benchmarks with getrusage, adding user and system time, each given as
 * seconds plus microseconds.
 */
#include "ProcessCpu.h"

#include <sys/resource.h>

namespace {

double seconds(const timeval &t)
{
    return double(t.tv_sec) + t.tv_usec / 1e6;
}

double cpuOf(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

double processCpuSeconds()
{
    return cpuOf(RUSAGE_SELF);
}

double childCpuSeconds()
{
    return cpuOf(RUSAGE_CHILDREN);
}
