// What the GUI kit's test programs share: the widget test application and
// the picture folder (WidgetApp.h), and a sound player that records.
#pragma once

#include "guikit/SoundPlayer.h"

#include "WidgetApp.h"

#include <QList>

#include <functional>

namespace KitTest {

using TestSupport::clPicturesDir;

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

} // namespace KitTest
