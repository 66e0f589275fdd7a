// GuidanceArbitrator::CGuidanceModes: the two modes of the guidance
// arbitrator that the lightbar shows. The lightbar mode picks a fixed pattern
// or the guidance display; the guidance mode picks what the guidance display
// shows. The shell's guidance arbitrator derives from this holder and
// installs itself; until then the default holder answers with the start
// values. Event-loop thread only.
#pragma once

#include <QObject>

namespace GuidanceArbitrator {

class CGuidanceModes : public QObject {
    Q_OBJECT

public:
    enum ELightbarModes {
        I_LIGHTBAR_CENTER = 0,  // only the centre LED
        I_LIGHTBAR_ALL = 1,     // all eleven LEDs
        I_LIGHTBAR_GUIDANCE = 2 // the guidance display, by the guidance mode
    };
    enum EGuidanceModes {
        I_GUIDANCE_CENTER = 0,       // only the centre LED
        I_GUIDANCE_LINE = 1,         // offset from the guideline
        I_GUIDANCE_RETURN_POINT = 2  // heading toward the return point
    };

    CGuidanceModes() = default;
    ~CGuidanceModes() override;

    ELightbarModes eGetLightbarMode() const { return m_eLightbarMode; }
    EGuidanceModes eGetGuidanceMode() const { return m_eGuidanceMode; }
    // Each emits its signal when the mode changes.
    void vSetLightbarMode(ELightbarModes eMode);
    void vSetGuidanceMode(EGuidanceModes eMode);

    // The installed holder, else the default one; never null.
    static CGuidanceModes* pclGetInstance();
    // Not owned; it must outlive its installation. Null restores the default.
    static void vInstall(CGuidanceModes* pclModes);

signals:
    void LightbarModeChanged(int iMode);
    void GuidanceModeChanged(int iMode);

private:
    ELightbarModes m_eLightbarMode = I_LIGHTBAR_GUIDANCE;
    EGuidanceModes m_eGuidanceMode = I_GUIDANCE_LINE;
};

} // namespace GuidanceArbitrator
