/*
 * Holds the installed player as a plain pointer and, while that is null, hands out a static one
 * that accepts requests without a sound.
 */
#include "guikit/SoundPlayer.h"

namespace {

class CSilentPlayer : public ISoundPlayer {
public:
    bool bPlay(ESounds) override { return true; }
};

CSilentPlayer s_clSilent;
ISoundPlayer* s_pclInstalled = nullptr;

} // namespace

ISoundPlayer* ISoundPlayer::pclGetInstance()
{
    return s_pclInstalled != nullptr ? s_pclInstalled : &s_clSilent;
}

void ISoundPlayer::vInstall(ISoundPlayer* pclPlayer)
{
    s_pclInstalled = pclPlayer;
}
