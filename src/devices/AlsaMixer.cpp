// The speaker's mixer element through ALSA (the board build only).
#ifdef ORVANE_BOARD

#include "devices/OrvaneAudio.h"

#include <alsa/asoundlib.h>

namespace Orvane {
namespace Audio {

namespace {

// Owns the open mixer and the id structure, both handed over by pclOpenMixerElement. The element
// belongs to the mixer and is valid only until that is closed.
class CAlsaElement : public CMixerElement {
public:
    CAlsaElement(snd_mixer_t* pstMixer, snd_mixer_selem_id_t* pstId, snd_mixer_elem_t* pstElement)
        : m_pstMixer(pstMixer), m_pstId(pstId), m_pstElement(pstElement)
    {
        // Read once here, so vGetPlaybackRange answers from the stored limits. They are raw mixer
        // steps, not percent or decibels.
        snd_mixer_selem_get_playback_volume_range(m_pstElement, &m_lMin, &m_lMax);
    }
    ~CAlsaElement() override
    {
        // Closing the mixer also frees its elements, m_pstElement among them. The id was allocated
        // separately and needs its own free.
        snd_mixer_close(m_pstMixer);
        snd_mixer_selem_id_free(m_pstId);
    }
    void vGetPlaybackRange(long* plMin, long* plMax) const override
    {
        *plMin = m_lMin;
        *plMax = m_lMax;
    }
    bool bHasPlaybackChannel(int iChannel) const override
    {
        return snd_mixer_selem_has_playback_channel(m_pstElement, static_cast<snd_mixer_selem_channel_id_t>(iChannel)) != 0;
    }
    bool bSetPlaybackVolume(int iChannel, long lValue) override
    {
        return snd_mixer_selem_set_playback_volume(m_pstElement, static_cast<snd_mixer_selem_channel_id_t>(iChannel),
                                                   lValue) == 0;
    }

private:
    snd_mixer_t* m_pstMixer;
    snd_mixer_selem_id_t* m_pstId;
    snd_mixer_elem_t* m_pstElement;
    long m_lMin = 0;
    long m_lMax = 0;
};

} // namespace

std::unique_ptr<CMixerElement> pclOpenMixerElement()
{
    snd_mixer_t* pstMixer = nullptr;
    if (snd_mixer_open(&pstMixer, 0) != 0)
        return nullptr;
    snd_mixer_selem_id_t* pstId = nullptr;
    // The order matters: elements can be found only after attach, register and load. The id is
    // allocated last, so a failure in this chain leaves just the mixer to close.
    if (snd_mixer_attach(pstMixer, "default") != 0 || snd_mixer_selem_register(pstMixer, nullptr, nullptr) != 0 ||
        snd_mixer_load(pstMixer) != 0 || snd_mixer_selem_id_malloc(&pstId) != 0) {
        snd_mixer_close(pstMixer);
        return nullptr;
    }
    snd_mixer_selem_id_set_index(pstId, 0);
    snd_mixer_selem_id_set_name(pstId, "Master");
    snd_mixer_elem_t* pstElement = snd_mixer_find_selem(pstMixer, pstId);
    // Null when the device has no simple element "Master" with index 0. By now both the mixer and
    // the id must be released.
    if (pstElement == nullptr) {
        snd_mixer_close(pstMixer);
        snd_mixer_selem_id_free(pstId);
        return nullptr;
    }
    return std::make_unique<CAlsaElement>(pstMixer, pstId, pstElement);
}

} // namespace Audio
} // namespace Orvane

#endif // ORVANE_BOARD
