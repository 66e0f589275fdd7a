// The button the screens create: an id push button that clicks when pressed,
// takes its icon from the image cache, starts auto-repeat (when a screen
// switches it on) 1000 ms after the press, tolerates a finger drifting 50
// scaled pixels beyond its edge and turns grey when disabled.
#pragma once

#include "guikit/IdPushButton.h"

class QEvent;

class COrvanePushButton : public CIdPushButton {
    Q_OBJECT

public:
    explicit COrvanePushButton(QWidget* pclParent = nullptr);
    COrvanePushButton(int iId, QWidget* pclParent);
    COrvanePushButton(int iId, const QString& clText, QWidget* pclParent);
    // Icon from the image cache at that (already scaled) size.
    COrvanePushButton(const char* pcIcon, const QSize& clSize, QWidget* pclParent);
    COrvanePushButton(int iId, const char* pcIcon, const QSize& clSize, QWidget* pclParent);

    // Screens switch the click off for their auto-repeat buttons.
    void vSetPlaySound(bool bPlaySound) { m_bPlaySound = bPlaySound; }

    // 50 scaled pixels, computed at the first call and kept for the process.
    int iGetCancelMargin() override;

protected:
    void changeEvent(QEvent* pclEvent) override;

private slots:
    // Sound 3 (press click) or 2 (release click) while the sound is on.
    // Nothing connects the release click; it can be invoked by name.
    void vPlayPressedSound();
    void vPlayReleasedSound();

private:
    void vInitOrvane();

    bool m_bPlaySound = true;
};
