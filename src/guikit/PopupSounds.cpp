/*
 * Maps the sound numbers of popups, queries and wait messages to player tones through one shared
 * switch.
 */
#include "guikit/PopupSounds.h"

#include "guikit/SoundPlayer.h"

namespace {

// The caller's tone order decides what 1 and 2 mean; 3 is the same for all callers.
bool bPlayTone(int iSound, ISoundPlayer::ESounds eFirst, ISoundPlayer::ESounds eSecond)
{
    switch (iSound) {
    case 1:
        return ISoundPlayer::pclGetInstance()->bPlay(eFirst);
    case 2:
        return ISoundPlayer::pclGetInstance()->bPlay(eSecond);
    case 3:
        return ISoundPlayer::pclGetInstance()->bPlay(ISoundPlayer::InformationTone);
    // NoSound (0) ends here without touching the player.
    default:
        return true;
    }
}

} // namespace

bool bPlayPopupSound(CPopupMessage::EPopupMessageSounds eSound)
{
    return bPlayTone(eSound, ISoundPlayer::WarningTone, ISoundPlayer::ErrorTone);
}

bool bPlayPopupSound(CPopupQuery::EPopupQuerySounds eSound)
{
    return bPlayTone(eSound, ISoundPlayer::WarningTone, ISoundPlayer::ErrorTone);
}

void vPlayWaitMessageSound(CWaitMessage::EWaitMessageSounds eSound)
{
    // Tones swapped against the popups: here 1 plays the error tone.
    bPlayTone(eSound, ISoundPlayer::ErrorTone, ISoundPlayer::WarningTone);
}
