// The main of the benchmarks that drive the console's widgets offscreen:
// the Qt application (made first, so that it goes after every singleton),
// the compiled-in resources, a board root of the run's own (the job folder,
// the console stream and the picture cache) with the data directory under
// it, then Google Benchmark. fnAtEnd drops what the benchmarks built before
// the application goes.
#pragma once

#include "BenchMain.h"
#include "BoardRoot.h"

#include <QApplication>

#include <cstdlib>
#include <functional>

inline void vInitOffscreenBenchResources()
{
    Q_INIT_RESOURCE(orvane);
}

inline int iRunOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& fnAtEnd)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int s_iQtArgc = 1;
    static QApplication s_clApp(s_iQtArgc, argv);
    vInitOffscreenBenchResources();
    TestSupport::CBoardRoot clRoot;
    ::unsetenv("HOME");

    const int iResult = BenchSupport::iRunBenchmarks(argc, argv);
    fnAtEnd();
    return iResult;
}
