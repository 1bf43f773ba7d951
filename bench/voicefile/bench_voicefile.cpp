// Prints how long voice files of 10, 1,000 and 65,536 words take to load (parse
// and fill the lists) and to save and reload, and how much memory the real
// program holds with each one open; and its peak with the largest file it
// reads, of the most lines such a file can have.
#include "history/TextFile.h"
#include "ui/General.h"
#include "ui/tray/SysTrayModule.h"
#include "ui/window/Form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Profiles of at most 1,024 words each, with a PCS and short commands.
QByteArray voiceFileOf(int words)
{
    QByteArray bytes;
    for (int w = 0; w < words; ++w) {
        if (w % 1024 == 0)
            bytes += "[Profile " + QByteArray::number(w / 1024 + 1) + "]\r\ncomputer\r\n";
        bytes += "word " + QByteArray::number(w) +
                 "\r\npress\xAC"
                 "cr`013\r\n";
    }
    return bytes;
}

double medianMs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The resident set of a process: now and at its peak, in MiB.
std::pair<double, double> residentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    double rss = 0, hwm = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2 && parts[0] == "VmRSS:")
                rss = parts[1].toDouble() / 1024;
            if (parts.size() >= 2 && parts[0] == "VmHWM:")
                hwm = parts[1].toDouble() / 1024;
        }
    }
    return {rss, hwm};
}

std::pair<double, double> programMemoryWith(const QByteArray &voiceFile, int settleMs = 500)
{
    QTemporaryDir dir;
    const QString binary = dir.filePath("Tellwick");
    QFile::copy(QStringLiteral(TELLWICK_BINARY), binary);
    QFile file(dir.filePath("Bench.voi"));
    file.open(QIODevice::WriteOnly);
    file.write(voiceFile);
    file.close();
    QFile recent(dir.filePath("Recent.dat"));
    recent.open(QIODevice::WriteOnly);
    recent.write(dir.filePath("Bench.voi").toLatin1() + "\r\n");
    recent.close();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(binary, {});
    process.waitForStarted();
    // Loaded once Recent.dat has been rewritten as five lines.
    for (int i = 0; i < 600; ++i) {
        QFile r(dir.filePath("Recent.dat"));
        if (r.open(QIODevice::ReadOnly) && r.readAll().count("\r\n") == 5)
            break;
        QThread::msleep(50);
    }
    QThread::msleep(settleMs);
    const auto memory = residentMiB(process.processId());
    process.kill();
    process.waitForFinished();
    return memory;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("%-8s %14s %22s %18s %18s\n", "words", "load (ms)", "save and reload (ms)", "program RSS (MiB)",
                "peak RSS (MiB)");
    for (const int words : {10, 1000, 65536}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("Bench.voi");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(voiceFileOf(words));
        file.close();

        Form1 form(dir.path());
        form.tray().setProcessEnd([] {});
        form.state().CurrentVoiFile = path;
        const int runs = words > 10000 ? 5 : 21;
        std::vector<double> load, saveReload;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            form.general().LoadVoiFile();
            load.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            form.general().SaveVoiFile();
            form.general().LoadVoiFile();
            saveReload.push_back(t.nsecsElapsed() / 1e6);
        }
        const auto memory = programMemoryWith(voiceFileOf(words));
        std::printf("%-8d %14.2f %22.2f %18.1f %18.1f\n", words, medianMs(load), medianMs(saveReload), memory.first,
                    memory.second);
    }
    // The size limit of the readers, filled with one-character lines: the most lines any file can hold.
    const auto largest = programMemoryWith(QByteArray(textfile::MaxFileBytes / 2, 'a').replace('a', "a\r"), 8000);
    std::printf("64 MiB of one-character lines (the readers' limit): program RSS %.1f MiB, peak RSS %.1f MiB\n",
                largest.first, largest.second);
    std::printf("targets: 1,000 words load and save-and-reload < 50 ms; 65,536 words < 2000 ms; "
                "program RSS with 1,000 words < 80 MiB\n");
    return 0;
}
