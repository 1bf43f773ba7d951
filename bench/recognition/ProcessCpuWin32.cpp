/*
 * Measures this process's CPU time with GetProcessTimes, adding kernel and user counts of 100 ns,
 * 10,000,000 to the second; failure gives 0.
 */
#include "ProcessCpu.h"

#include <windows.h>

double processCpuSeconds()
{
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user))
        return 0;
    const auto seconds = [](const FILETIME &t) {
        return double((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

double childCpuSeconds()
{
    return -1; // Windows counts no CPU time of ended children
}
