// Benchmark helper: the program's QApplication on Qt's offscreen platform,
// made on the first call and kept to the program's end.
#pragma once

#include <QApplication>

namespace BenchSupport {

inline QApplication& rclOffscreenApp()
{
    static int s_iArgc = 1;
    static char s_acName[] = "bench";
    static char* s_apcArgv[] = {s_acName, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication s_clApp(s_iArgc, s_apcArgv);
    return s_clApp;
}

} // namespace BenchSupport
