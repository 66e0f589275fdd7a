// The sound player the kit's widgets ask for their clicks and tones.
//
// The console's sound manager implements it and is installed at start-up;
// while none is installed every request is silent. The kit never owns the
// installed player.
#pragma once

class ISoundPlayer {
public:
    // Sound ids (the tone files are the player's business).
    enum ESounds : int {
        None = 0,
        Custom = 1,
        ReleaseClick = 2,
        PressClick = 3,
        WarningTone = 4,
        ErrorTone = 5,
        InformationTone = 6,
        SpareTone = 7,
    };

    virtual ~ISoundPlayer() = default;

    // Plays the sound (restarting it when it still plays); true when the
    // request was taken.
    virtual bool bPlay(ESounds eWhich) = 0;

    // The installed player, or a silent one while none is installed. Never null.
    static ISoundPlayer* pclGetInstance();
    // Installs the process-wide player; nullptr goes back to silence. The
    // player must outlive its installation.
    static void vInstall(ISoundPlayer* pclPlayer);
};
