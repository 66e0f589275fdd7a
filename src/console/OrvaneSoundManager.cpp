/*
 * Keeps one clip per sound id and plays it on request, with a separate slot for an arbitrary file.
 * The constructor loads the clips, brings the volume in line with the settings and then offers
 * itself to the kit; the destructor withdraws that offer.
 */
#include "console/OrvaneSoundManager.h"

#include "core/FileStuff.h"
#include "devices/KSFamily.h"
#include "devices/OrvaneAudio.h"
#include "model/OrvaneConfigData.h"

#include <QFileInfo>

#include <unistd.h>

#include <cassert>
#include <cstdlib>

namespace OrvaneSoundManager {

namespace {

const char* const PC_CLICK_FILE = "t2200d10x.wav";
const char* const PC_TONE_FILE = "t3000d10x.wav";

uid_t (*s_pfnUserId)() = ::getuid;

} // namespace

COrvaneSoundManager* COrvaneSoundManager::pclGetInstance()
{
    static COrvaneSoundManager s_clManager;
    return &s_clManager;
}

COrvaneSoundManager::COrvaneSoundManager() : QObject(nullptr)
{
    const std::string strFolder = clGetSoundDirectory();
    const std::pair<ESounds, const char*> astSounds[] = {
        {ReleaseClick, PC_CLICK_FILE}, {PressClick, PC_CLICK_FILE}, {WarningTone, PC_TONE_FILE},
        {ErrorTone, PC_TONE_FILE},     {InformationTone, PC_TONE_FILE}, {SpareTone, PC_TONE_FILE}};
    for (const auto& st : astSounds)
        bAddSound(strFolder, st.first, st.second);
    COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    // Applied once by hand because the connection below only delivers changes made from now on.
    vSetVolume(rclCfg.iGetSpeakerVolume());
    const bool bOkay = connect(&rclCfg, &COrvaneConfigDataValues::SpeakerVolume, this, &COrvaneSoundManager::vSetVolume);
    assert(bOkay);
    (void)bOkay;
    // Comes last so that the kit gets a manager whose clips and volume are already set up.
    ISoundPlayer::vInstall(this);
}

COrvaneSoundManager::~COrvaneSoundManager()
{
    // Another manager may have been installed since; only this object's own entry is withdrawn.
    if (ISoundPlayer::pclGetInstance() == this)
        ISoundPlayer::vInstall(nullptr);
}

bool COrvaneSoundManager::bPlay(ESounds eWhich)
{
    assert(eWhich==None || eWhich==Custom || m_clSounds.end() != m_clSounds.find(eWhich));
    const auto it = m_clSounds.find(eWhich);
    // None and Custom have no entry in the map, so they end here silently and still count as
    // success.
    if (it == m_clSounds.end())
        return true;
    ISoundClip& rclClip = *it->second;
    if (!rclClip.bIsFinished())
        rclClip.vStop();
    rclClip.vPlay();
    return true;
}

bool COrvaneSoundManager::bPlaySource(const QString& clPath)
{
    // The old clip is stopped before the assignment below destroys it.
    if (m_pclSource && !m_pclSource->bIsFinished())
        m_pclSource->vStop();
    m_pclSource = pclMakeSoundClip(clPath, Custom);
    m_pclSource->vPlay();
    // The result speaks only of the file; playing has already been requested whatever this check
    // finds.
    return QFileInfo(clPath).isFile();
}

void COrvaneSoundManager::vSetUserIdQuery(uid_t (*pfnUserId)())
{
    // Passing null brings back getuid, so a test can undo its replacement.
    s_pfnUserId = pfnUserId != nullptr ? pfnUserId : ::getuid;
}

void COrvaneSoundManager::vSetVolume(int iLevel)
{
    // An ordinary user's session (HOME set) keeps its own mixer.
    if (s_pfnUserId() == 0 || std::getenv("HOME") == nullptr)
        Orvane::Audio::vSetVolume(iLevel);
}

std::string COrvaneSoundManager::clGetSoundDirectory()
{
    return FileStuff::clJoinPath(KSFamily::clGetDataDirectory(), "share", "sounds");
}

bool COrvaneSoundManager::bAddSound(const std::string& clFolder, ESounds eWhich, const std::string& clFile)
{
    std::unique_ptr<ISoundClip> pclClip =
        pclMakeSoundClip(QString::fromLatin1(FileStuff::clJoinPath(clFolder, clFile).c_str()), eWhich);
    // Read before the move below, which leaves pclClip null.
    const bool bMade = pclClip != nullptr;
    m_clSounds[eWhich] = std::move(pclClip);
    return bMade;
}

} // namespace OrvaneSoundManager
