/*
 * Builds one camera's row of two check boxes and a picture button, and carries each box change to
 * the video selector and the stored setting. The constructor has the row made first and then wraps
 * it in an outer layout. The boxes get their stored state before their signals are connected, so
 * only later changes reach the two slots. Both slots work alike: one for the mirror setting, one
 * for the flip setting.
 */
#include "console/CameraSetupWidget.h"

#include "console/CameraSettings.h"

#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/StyleSheetUrl.h"
#include "providers/CameraSelector.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

#include <cassert>

namespace {

constexpr int I_BOX_ICON = 65;  // at 320 x 240
constexpr int I_INDICATOR = 31; // at 320 x 240
constexpr int I_PANEL_ICON = 17; // widget size kind, 66 x 66

const char* const APC_CAMERA_ICONS[CameraSettings::I_CAMERAS] = {
    ":/images/camera_a.svg", ":/images/camera_b.svg", ":/images/camera_c.svg", ":/images/camera_d.svg",
    ":/images/camera_e.svg", ":/images/camera_f.svg", ":/images/camera_g.svg", ":/images/camera_h.svg"};

// Anything but fully checked counts as off, a partly checked state included.
bool bTicked(int iState) { return iState == Qt::Checked; }

} // namespace

CCameraSetupWidget::CCameraSetupWidget(int iCamera, QWidget* pclParent) : QWidget(pclParent), m_iCamera(iCamera)
{
    // Must come first: it creates m_pclRowLayout, which the outer layout takes in below.
    vCreateControlsLayout();
    QVBoxLayout* pclOuter = new QVBoxLayout();
    // The row gets four parts of the height and the empty space under it one.
    pclOuter->addLayout(m_pclRowLayout, 4);
    pclOuter->setAlignment(m_pclRowLayout, Qt::AlignCenter);
    pclOuter->addStretch(1);
    setLayout(pclOuter);
}

CCameraSetupWidget::~CCameraSetupWidget() = default;

QCheckBox* CCameraSetupWidget::pclCreateBox(const char* pcIcon, bool bInitiallyTicked)
{
    const QSize clIcon = GuiHelpers::clScaledSize(I_BOX_ICON, I_BOX_ICON);
    QCheckBox* pclBox = new QCheckBox(this);
    pclBox->setIcon(QIcon(ImageCache::clGetPixmap(pcIcon, clIcon)));
    pclBox->setIconSize(clIcon);
    pclBox->setFocusPolicy(Qt::NoFocus);
    // Nothing is connected to the box yet, so setting the stored state here calls no slot.
    pclBox->setChecked(bInitiallyTicked);
    return pclBox;
}

void CCameraSetupWidget::vCreateControlsLayout()
{
    m_pclReverseBox = pclCreateBox(":/images/abc_reflect.svg", CameraSettings::bGet(CameraSettings::Mirror, m_iCamera));
    m_pclFlipBox = pclCreateBox(":/images/abc_flip.svg", CameraSettings::bGet(CameraSettings::Flip, m_iCamera));

    // The indicator is square, so one scaled number serves as both width and height in the style
    // sheet.
    const int iIndicator = GuiHelpers::iScaled(I_INDICATOR);
    const QSize clIndicator(iIndicator, iIndicator);
    QString clChecked, clUnchecked;
    // The style sheet needs both pictures as files with a path. If either is not to be had,
    // neither box gets the sheet and both keep their default indicator.
    if (ImageCache::bGetCachedImageFile(QStringLiteral(":/images/checkbox_checked.svg"), clIndicator, clChecked) &&
        ImageCache::bGetCachedImageFile(QStringLiteral(":/images/checkbox_unchecked.svg"), clIndicator, clUnchecked)) {
        // The first arg() fills both places of %1. The two paths go in together through one call,
        // so a percent sign in the first path is not taken for a place marker when the second is
        // filled in.
        const QString clSheet = QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }"
                                               "QCheckBox::indicator::checked { image: url(%2); }"
                                               "QCheckBox::indicator::unchecked { image: url(%3); }")
                                    .arg(iIndicator)
                                    .arg(GuiHelpers::clQuotedUrl(clChecked), GuiHelpers::clQuotedUrl(clUnchecked));
        m_pclReverseBox->setStyleSheet(clSheet);
        m_pclFlipBox->setStyleSheet(clSheet);
    }

    QVBoxLayout* pclBoxes = new QVBoxLayout();
    pclBoxes->addWidget(m_pclReverseBox);
    pclBoxes->addWidget(m_pclFlipBox);
    pclBoxes->addStretch(2);

    m_pclCameraPanel = new CDetailDisplayWidget(0, this);
    const QSize clPanelIcon = GuiHelpers::clGetScaledSize(I_PANEL_ICON);
    m_pclCameraPanel->pclGetButton()->setIconSize(clPanelIcon);
    // The picture table has eight entries. A camera number outside 1 to 8 leaves the button
    // without a picture instead of reading past the table.
    if (m_iCamera >= 1 && m_iCamera <= CameraSettings::I_CAMERAS)
        m_pclCameraPanel->pclGetButton()->setIcon(
            QIcon(ImageCache::clGetPixmap(APC_CAMERA_ICONS[m_iCamera - 1], clPanelIcon)));

    // The stretch factors add up to 8: 2 empty, 3 for the boxes, 1 empty, 1 for the picture button
    // and 1 empty.
    m_pclRowLayout = new QHBoxLayout();
    m_pclRowLayout->addStretch(2);
    m_pclRowLayout->addLayout(pclBoxes, 3);
    m_pclRowLayout->addStretch(1);
    m_pclRowLayout->addWidget(m_pclCameraPanel, 1);
    m_pclRowLayout->addStretch(1);

    // After the boxes took their stored state: building the row sends nothing.
    const bool bOkay =
        connect(m_pclCameraPanel, qOverload<>(&CDetailDisplayWidget::ButtonReleased), this,
                &CCameraSetupWidget::IconReleased) &&
        connect(m_pclReverseBox, &QCheckBox::stateChanged, this, &CCameraSetupWidget::vHorizCheckboxStateChanged) &&
        connect(m_pclFlipBox, &QCheckBox::stateChanged, this, &CCameraSetupWidget::vVertCheckboxStateChanged);
    assert(bOkay);
    (void)bOkay;
}

void CCameraSetupWidget::vHorizCheckboxStateChanged(int iState)
{
    const bool bOn = bTicked(iState);
    // The selector ignores an input above its count; the setting is written anyway.
    if (m_iCamera >= 1 && m_iCamera <= CameraSettings::I_CAMERAS)
        CameraSelector::CCameraSelector::pclGetInstance()->m_clSelector.vSetMirror(m_iCamera, bOn);
    // Needs no range check here, since vSet does its own and writes nothing for an unknown camera.
    CameraSettings::vSet(CameraSettings::Mirror, m_iCamera, bOn);
}

void CCameraSetupWidget::vVertCheckboxStateChanged(int iState)
{
    // Follows the same path as the reverse box: the selector first, then the setting.
    const bool bOn = bTicked(iState);
    if (m_iCamera >= 1 && m_iCamera <= CameraSettings::I_CAMERAS)
        CameraSelector::CCameraSelector::pclGetInstance()->m_clSelector.vSetFlip(m_iCamera, bOn);
    CameraSettings::vSet(CameraSettings::Flip, m_iCamera, bOn);
}
