/*
 * Handles --peak itself before Google Benchmark parses the arguments, so a peak run returns
 * without initialising the benchmark library.
 */
#include "benchmain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <sys/resource.h>

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int RunBenchmarks(int argc, char** argv, const std::function<int()>& peak) {
    // Qt chooses its platform plugin while constructing QApplication, so the variable must be set
    // before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (peak && argc > 1 && std::strcmp(argv[1], "--peak") == 0)
        return peak();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
