/*
 * Extends CIdPushButton with a press sound, a cached icon and a grey look while disabled. Each
 * constructor runs vInitOrvane, directly or by delegation, before it sets a text or icon; from
 * then on Qt's pressed signal drives the sound and changeEvent drives the colour.
 */
#include "guikit/OrvanePushButton.h"

#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/SoundPlayer.h"

#include <QEvent>
#include <QIcon>
#include <QVariant>

#include <cassert>

namespace {

const char* const PC_DISABLED_STYLE = "QPushButton { background-color: #b5b5b5; }";

} // namespace

COrvanePushButton::COrvanePushButton(QWidget* pclParent) : CIdPushButton(0, pclParent)
{
    vInitOrvane();
}

COrvanePushButton::COrvanePushButton(int iId, QWidget* pclParent) : CIdPushButton(iId, pclParent)
{
    vInitOrvane();
}

COrvanePushButton::COrvanePushButton(int iId, const QString& clText, QWidget* pclParent)
    : CIdPushButton(iId, pclParent)
{
    vInitOrvane();
    setText(clText);
}

COrvanePushButton::COrvanePushButton(const char* pcIcon, const QSize& clSize, QWidget* pclParent)
    : COrvanePushButton(0, pcIcon, clSize, pclParent)
{
}

COrvanePushButton::COrvanePushButton(int iId, const char* pcIcon, const QSize& clSize, QWidget* pclParent)
    : CIdPushButton(iId, pclParent)
{
    vInitOrvane();
    // One size goes to both the cache and vSetIcon, so the pixmap is asked for at the size the
    // icon is given.
    vSetIcon(QIcon(ImageCache::clGetPixmap(pcIcon, clSize)), clSize);
}

void COrvanePushButton::vInitOrvane()
{
    m_bPlaySound = true;
    setAutoRepeatDelay(1000);
    // After the base's own connection, so every receiver of Pressed has run
    // before the click starts.
    const bool bOk =
        static_cast<bool>(connect(this, &QAbstractButton::pressed, this, &COrvanePushButton::vPlayPressedSound));
    assert(bOk);
    (void)bOk;
}

int COrvanePushButton::iGetCancelMargin()
{
    static const int s_iMargin = GuiHelpers::iScaled(50);
    return s_iMargin;
}

void COrvanePushButton::changeEvent(QEvent* pclEvent)
{
    // Qt sends EnabledChange after the switch, so isEnabled() already gives the new state.
    // Enabling sets an empty sheet, which removes the grey; a button whose dynamic property
    // "transparent" is true keeps its own sheet in both states.
    if (pclEvent->type() == QEvent::EnabledChange && !property("transparent").toBool())
        setStyleSheet(isEnabled() ? QString() : QString::fromLatin1(PC_DISABLED_STYLE));
    CIdPushButton::changeEvent(pclEvent);
}

void COrvanePushButton::vPlayPressedSound()
{
    if (m_bPlaySound)
        (void)ISoundPlayer::pclGetInstance()->bPlay(ISoundPlayer::PressClick);
}

void COrvanePushButton::vPlayReleasedSound()
{
    if (m_bPlaySound)
        (void)ISoundPlayer::pclGetInstance()->bPlay(ISoundPlayer::ReleaseClick);
}
