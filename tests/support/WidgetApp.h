// Test helper: what widget test programs share: one QApplication for the
// program (offscreen unless QT_QPA_PLATFORM says otherwise) with the
// console's compiled-in resources, readable Qt texts in failure messages,
// and the folder for the pictures the tests draw.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QString>

#include <cstdlib>
#include <ostream>

// Readable failure messages for Qt texts (found by argument lookup).
inline void PrintTo(const QString& clText, std::ostream* pclOut)
{
    *pclOut << '"' << clText.toStdString() << '"';
}

// Q_INIT_RESOURCE declares its function in the enclosing namespace: global here.
inline void vInitConsoleResources()
{
    Q_INIT_RESOURCE(orvane);
}

namespace TestSupport {

class CWidgetAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int s_iArgc = 1;
        static char s_acName[] = "widget-test";
        static char* s_apcArgv[] = {s_acName, nullptr};
        m_pclApp = new QApplication(s_iArgc, s_apcArgv);
        vInitConsoleResources();
    }
    void TearDown() override
    {
        delete m_pclApp;
        m_pclApp = nullptr;
    }

private:
    QApplication* m_pclApp = nullptr;
};

// Registered once per test program, before main runs the tests.
inline const bool s_bWidgetAppEnvironment =
    (::testing::AddGlobalTestEnvironment(new CWidgetAppEnvironment), true);

// build/<tree>/pictures/<suite> (ORVANE_PICTURES_DIR from the test's
// environment), created.
inline QString clPicturesDir()
{
    const char* pc = std::getenv("ORVANE_PICTURES_DIR");
    const QString clDir = pc != nullptr ? QString::fromLocal8Bit(pc) : QDir::currentPath() + QStringLiteral("/pictures");
    QDir().mkpath(clDir);
    return clDir;
}

} // namespace TestSupport
