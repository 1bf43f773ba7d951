// What trying the model first costs at the start of Hands Free: the check on
// its own (a child process that loads the model and decodes a little silence),
// against the decoder's own load of the same model. Prints the medians of
// wall-clock time and of this process's CPU time over several rounds.

#include "recognition/ModelCheck.h"
#include "recognition/ModelFolder.h"
#include "recognition/SpeechDecoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// CPU time of the child processes waited for so far.
double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void measure(const char *what, int rounds, const std::function<void(int)> &run)
{
    std::vector<double> wall, cpu, childCpu;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = cpuSeconds();
        const double childBefore = childCpuSeconds();
        run(i);
        cpu.push_back(cpuSeconds() - cpuBefore);
        childCpu.push_back(childCpuSeconds() - childBefore);
        wall.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::printf("%-42s wall %6.3f s   CPU %6.3f s here, %6.3f s in the child   (median of %d)\n", what, median(wall),
                median(cpu), median(childCpu), rounds);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = 9;
    // The check is made once per folder: each round gets a folder of its own, linked to the real model.
    QTemporaryDir links;
    for (int i = 0; i < rounds; ++i)
        QFile::link(defaultModelDirectory(), links.filePath(QString::number(i)));
    measure("model check (child process, first time)", rounds,
            [&](int i) { modelLoads(links.filePath(QString::number(i))); });
    measure("model check (the same folder again)", rounds, [&](int) { modelLoads(links.filePath("0")); });
    measure("decoder load (no check)", rounds, [&](int i) {
        DecoderSettings settings;
        settings.modelDir = links.filePath(QString::number(i)); // already checked
        SpeechDecoder decoder;
        decoder.load(settings);
    });
    return 0;
}
