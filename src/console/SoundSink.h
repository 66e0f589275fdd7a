// Where the sound manager's sounds go: one clip per sound, started from the
// beginning and stopped. On the board a clip is a QSound. Off the board it
// plays nothing: each request is appended to "sim/sound.log" under the board
// root as "<ms> <id> <file> play" or "... stop" (ms on the kit's time source,
// the file as a board path), and the clip counts as playing for its wave
// file's length from the moment it was started.
#pragma once

#include <QString>

#include <memory>
#include <string>

class ISoundClip {
public:
    virtual ~ISoundClip() = default;
    virtual bool bIsFinished() = 0;
    // From the beginning.
    virtual void vPlay() = 0;
    virtual void vStop() = 0;
};

// A clip of the wave file at the host path; iId names it in the record.
// Nothing checks the file: a missing one plays nothing.
std::unique_ptr<ISoundClip> pclMakeSoundClip(const QString& clPath, int iId);

// The playing time of a PCM wave file (ms, from its format and data chunks);
// 0 when the file is missing or not a wave file that can be measured.
int iWaveFileLengthMs(const std::string& strPath);
