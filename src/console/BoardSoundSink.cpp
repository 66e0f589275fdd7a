// The sound clips on the board: one QSound each.
#ifdef ORVANE_BOARD

#include "console/SoundSink.h"

#include <QSound>

namespace {

class CBoardClip : public ISoundClip {
public:
    explicit CBoardClip(const QString& clPath) : m_clSound(clPath) {}
    bool bIsFinished() override { return m_clSound.isFinished(); }
    void vPlay() override { m_clSound.play(); }
    void vStop() override { m_clSound.stop(); }

private:
    QSound m_clSound;
};

} // namespace

std::unique_ptr<ISoundClip> pclMakeSoundClip(const QString& clPath, int)
{
    return std::make_unique<CBoardClip>(clPath);
}

#endif // ORVANE_BOARD
