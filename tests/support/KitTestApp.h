// What the widget test programs (the GUI kit's and the screens built on it)
// share: one QApplication for the program (offscreen unless QT_QPA_PLATFORM
// says otherwise) with the kit's compiled-in resources, a sound player that
// records, and the folder for pictures.
#pragma once

#include "PicturesDir.h"

#include "guikit/SoundPlayer.h"

#include "LoadedLibraries.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStringList>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

// Readable failure messages for Qt texts (found by argument lookup).
inline void PrintTo(const QString& clText, std::ostream* pclOut)
{
    *pclOut << '"' << clText.toStdString() << '"';
}

// Q_INIT_RESOURCE declares its function in the enclosing namespace: global here.
inline void vInitKitResources()
{
    Q_INIT_RESOURCE(orvane);
}

namespace KitTest {

class CQtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int s_iArgc = 1;
        static char s_acName[] = "guikit-test";
        static char* s_apcArgv[] = {s_acName, nullptr};
        m_pclApp = new QApplication(s_iArgc, s_apcArgv);
        vInitKitResources();
    }
    void TearDown() override
    {
        TestSupport::vKeepLoadedLibraries(); // named at the leak report (cmake/Orvane.cmake)
        delete m_pclApp;
        m_pclApp = nullptr;
    }

private:
    QApplication* m_pclApp = nullptr;
};

// Registered once per test program, before main runs the tests.
inline const bool s_bQtEnvironment = (::testing::AddGlobalTestEnvironment(new CQtEnvironment), true);

// Records every request; an optional hook sees each one as it comes.
class CRecordingPlayer : public ISoundPlayer {
public:
    CRecordingPlayer() { ISoundPlayer::vInstall(this); }
    ~CRecordingPlayer() override { ISoundPlayer::vInstall(nullptr); }
    CRecordingPlayer(const CRecordingPlayer&) = delete;
    CRecordingPlayer& operator=(const CRecordingPlayer&) = delete;

    bool bPlay(ESounds eWhich) override
    {
        m_aiPlayed.append(static_cast<int>(eWhich));
        if (m_fnOnPlay)
            m_fnOnPlay(eWhich);
        return true;
    }

    QList<int> m_aiPlayed;
    std::function<void(ESounds)> m_fnOnPlay;
};

// build/<tree>/pictures/<folder>, created.
using TestSupport::clPicturesDir;

} // namespace KitTest
