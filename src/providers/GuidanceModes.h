// GuidanceArbitrator::CGuidanceModes: the two modes of the guidance
// arbitrator that the lightbar and the map read. The lightbar mode picks a
// fixed pattern or the guidance display; the guidance mode picks what the
// guidance display shows. The shell's guidance arbitrator derives from this
// holder and installs itself on first use; until then the default holder
// answers with the start values. Event-loop thread only.
#pragma once

#include <QObject>

namespace GuidanceArbitrator {

class CGuidanceModes : public QObject {
    Q_OBJECT

public:
    enum ELightbarModes {
        I_LIGHTBAR_CENTRE = 0,  // only the centre LED
        I_LIGHTBAR_ALL = 1,     // all eleven LEDs
        I_LIGHTBAR_GUIDANCE = 2 // the guidance display, by the guidance mode
    };
    enum EGuidanceModes {
        I_GUIDANCE_NONE = 0,         // nothing to guide to
        I_GUIDANCE_LINE = 1,         // along the current pattern's line
        I_GUIDANCE_RETURN_POINT = 2  // toward the return point
    };

    CGuidanceModes() = default;
    ~CGuidanceModes() override;

    ELightbarModes eGetLightbarMode() const { return m_eLightbarMode; }
    EGuidanceModes eGetGuidanceMode() const { return m_eGuidanceMode; }
    // Each stores the mode and emits its signal, also when the mode is unchanged.
    void vSetLightbarMode(ELightbarModes eMode);
    void vSetGuidanceMode(EGuidanceModes eMode);

    // The installed holder, else the default one; never null.
    static CGuidanceModes* pclGetInstance();
    // Not owned; it must outlive its installation. Null restores the default.
    static void vInstall(CGuidanceModes* pclModes);

signals:
    // The receiver reads the getter.
    void LightbarModeChanged();
    void GuidanceModeChanged();

private:
    ELightbarModes m_eLightbarMode = I_LIGHTBAR_GUIDANCE;
    EGuidanceModes m_eGuidanceMode = I_GUIDANCE_LINE;
};

} // namespace GuidanceArbitrator
