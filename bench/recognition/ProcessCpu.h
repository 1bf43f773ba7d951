#pragma once
// CPU time for the benchmarks, one source file per platform.

// This process's CPU time so far, in seconds.
double processCpuSeconds();
// CPU time of the child processes ended and waited for so far, or a negative
// number where the platform keeps no such count.
double childCpuSeconds();
