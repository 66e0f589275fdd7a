// The sound clips off the board: requests recorded, nothing played.
#ifndef ORVANE_BOARD

#include "console/SoundSink.h"

#include "core/BoardPath.h"
#include "devices/BoardSimProtocol.h"
#include "guikit/TimeSource.h"

#include <fstream>

namespace {

// The record line's file: the board path (the root left out).
std::string strBoardPath(const std::string& strHostPath)
{
    const std::string strRoot = BoardPath::strRoot();
    if (!strRoot.empty() && strHostPath.compare(0, strRoot.size(), strRoot) == 0)
        return strHostPath.substr(strRoot.size());
    return strHostPath;
}

class CHostClip : public ISoundClip {
public:
    CHostClip(const QString& clPath, int iId) : m_strPath(clPath.toLatin1().toStdString()), m_iId(iId) {}

    bool bIsFinished() override { return ITimeSource::pclGetInstance()->llNowMs() >= m_llEndMs; }
    void vPlay() override
    {
        const qint64 llNow = ITimeSource::pclGetInstance()->llNowMs();
        // Measured at every start: a file replaced or removed meanwhile counts as it is now.
        m_llEndMs = llNow + iWaveFileLengthMs(m_strPath);
        vRecord(llNow, "play");
    }
    void vStop() override
    {
        const qint64 llNow = ITimeSource::pclGetInstance()->llNowMs();
        m_llEndMs = llNow;
        vRecord(llNow, "stop");
    }

private:
    void vRecord(qint64 llNowMs, const char* pcWhat) const
    {
        const std::string strRecord = BoardSimProtocol::strRecordFile("sound.log");
        BoardPath::bMakeDirs(strRecord.substr(0, strRecord.rfind('/')));
        std::ofstream clOut(strRecord, std::ios::app);
        clOut << llNowMs << ' ' << m_iId << ' ' << strBoardPath(m_strPath) << ' ' << pcWhat << '\n';
    }

    std::string m_strPath;
    int m_iId;
    qint64 m_llEndMs = 0; // on the kit's time source; finished from then on
};

} // namespace

std::unique_ptr<ISoundClip> pclMakeSoundClip(const QString& clPath, int iId)
{
    return std::make_unique<CHostClip>(clPath, iId);
}

#endif // ORVANE_BOARD
