// What trying the model first costs at the start of Hands Free: the check on
// its own (a child process that loads the model and decodes a little silence),
// against the decoder's own load of the same model. Prints the medians of
// wall-clock time and of this process's CPU time over several rounds. The
// Windows build runs it from the program folder, beside ModelCheck.exe
// (bench/recognition/model-check-windows).

#include "ProcessCpu.h"

#include "recognition/engine/SpeechDecoder.h"
#include "recognition/model/ModelCheck.h"
#include "recognition/model/ModelFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void measure(const char *what, int rounds, const std::function<void(int)> &run)
{
    std::vector<double> wall, cpu, childCpu;
    double childBefore = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = processCpuSeconds();
        childBefore = childCpuSeconds();
        run(i);
        cpu.push_back(processCpuSeconds() - cpuBefore);
        childCpu.push_back(childCpuSeconds() - childBefore);
        wall.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::printf("%-42s wall %6.3f s   CPU %6.3f s here, ", what, median(wall), median(cpu));
    if (childBefore < 0)
        std::printf("   n/a   in the child   (median of %d)\n", rounds);
    else
        std::printf("%6.3f s in the child   (median of %d)\n", median(childCpu), rounds);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = 9;
    // The check is made once per folder name: each round names the model folder
    // in a spelling of its own ("model/./.", ...), which the check has not seen.
    const QString model = QDir::fromNativeSeparators(defaultModelDirectory());
    const auto spelling = [&](int i) { return model + QStringLiteral("/.").repeated(i + 1); };
    bool refused = false;
    measure("model check (child process, first time)", rounds,
            [&](int i) { refused = !modelLoads(spelling(i)) || refused; });
    if (refused) {
        std::printf("the check refused the model in %s: the figures mean nothing\n", qPrintable(model));
        return 1;
    }
    measure("model check (the same folder again)", rounds, [&](int) { modelLoads(spelling(0)); });
    measure("decoder load (no check)", rounds, [&](int i) {
        DecoderSettings settings;
        settings.modelDir = spelling(i); // already checked
        SpeechDecoder decoder;
        decoder.load(settings);
    });
    return 0;
}
