// OrvaneSoundManager::COrvaneSoundManager: the console's short sounds (the
// kit's button clicks, the popups' and wait messages' tones) and the speaker
// volume. One clip per sound id from the two tone files of the sound folder
// ("share/sounds" of the data directory); a sound asked for again while it
// still plays starts over. The volume follows the SpeakerVolume setting.
//
// The process's manager comes from pclGetInstance() (a function-local
// static); a manager installs itself as the kit's sound player while it
// lives. Tests make their own. Event-loop thread only.
#pragma once

#include "console/SoundSink.h"
#include "guikit/SoundPlayer.h"

#include <QObject>
#include <QString>

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>

namespace OrvaneSoundManager {

class COrvaneSoundManager : public QObject, public ISoundPlayer {
    Q_OBJECT

public:
    // The kit's ids: None and Custom play nothing, 2-7 are registered.
    using ESounds = ISoundPlayer::ESounds;

    // Made on the first call (a QCoreApplication and the settings object are used).
    static COrvaneSoundManager* pclGetInstance();

    COrvaneSoundManager();
    ~COrvaneSoundManager() override;
    COrvaneSoundManager(const COrvaneSoundManager&) = delete;
    COrvaneSoundManager& operator=(const COrvaneSoundManager&) = delete;

    // Always true. Precondition: None, Custom or a registered id.
    bool bPlay(ESounds eWhich) override;
    // Plays any wave file through the same output (as sound id Custom);
    // true when the file exists.
    bool bPlaySource(const QString& clPath);

    // Who the volume rule asks for the user id (getuid unless a test replaces it).
    static void vSetUserIdQuery(uid_t (*pfnUserId)());

public slots:
    // Percent; reaches the mixer only for root or without HOME (the mixer
    // keeps it within 0-100).
    void vSetVolume(int iLevel);

private:
    static std::string clGetSoundDirectory();
    // Joins folder and file, replaces the id's clip; true when the new clip exists.
    bool bAddSound(const std::string& clFolder, ESounds eWhich, const std::string& clFile);

    std::map<ESounds, std::unique_ptr<ISoundClip>> m_clSounds;
    std::unique_ptr<ISoundClip> m_pclSource; // the file of the last bPlaySource
};

} // namespace OrvaneSoundManager
