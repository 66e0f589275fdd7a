#include "guikit/SliderDisplayWidget.h"

#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/OrvanePushButton.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cassert>

CSliderDisplayWidget::CSliderDisplayWidget(QWidget* pclParent) : QWidget(pclParent, Qt::WindowFlags())
{
    // Created before the slider is wired up, because vSetValue writes to the detail display
    // through this pointer.
    vCreateDetailDisplayWidget();
    vCreateSliderLayout();
    QHBoxLayout* pclRow = new QHBoxLayout();
    pclRow->addStretch(1);
    // The stretches share the width as 1:10:2:2:2, so the slider column gets about 10 parts of 17
    // and the detail display 2.
    pclRow->addLayout(m_pclSliderLayout, 10);
    pclRow->addStretch(2);
    pclRow->addWidget(m_pclDetailDisplay, 2);
    pclRow->addStretch(2);
    QVBoxLayout* pclOuter = new QVBoxLayout();
    pclOuter->addStretch(1);
    pclOuter->addLayout(pclRow);
    pclOuter->addStretch(4);
    // The slider and the detail display were made without a parent; setting the outer layout makes
    // them children of this widget, which then deletes them.
    setLayout(pclOuter);
}

CSliderDisplayWidget::~CSliderDisplayWidget() = default;

void CSliderDisplayWidget::vCreateDetailDisplayWidget()
{
    m_pclDetailDisplay = new CDetailDisplayWidget(0, nullptr);
    // ButtonReleased is overloaded; qOverload<>() picks the form without arguments, which fits
    // IconReleased. The connect stands outside the assert so that it still runs when NDEBUG
    // removes the check.
    const bool bOkay = static_cast<bool>(connect(m_pclDetailDisplay, qOverload<>(&CDetailDisplayWidget::ButtonReleased),
                                                 this, &CSliderDisplayWidget::IconReleased));
    assert(bOkay);
    (void)bOkay;
}

void CSliderDisplayWidget::vCreateSliderLayout()
{
    m_pclSlider = new QSlider(Qt::Horizontal, nullptr);
    m_pclSlider->setFocusPolicy(Qt::NoFocus);
    m_pclSlider->setMinimum(0);
    m_pclSlider->setMaximum(100);
    m_pclMinimumButton = new COrvanePushButton(this);
    m_pclMaximumButton = new COrvanePushButton(this);
    m_pclMinimumButton->setFocusPolicy(Qt::NoFocus);
    m_pclMaximumButton->setFocusPolicy(Qt::NoFocus);
    m_pclButtonLayout = new QHBoxLayout();
    m_pclButtonLayout->addWidget(m_pclMinimumButton);
    m_pclButtonLayout->addStretch(1);
    m_pclButtonLayout->addWidget(m_pclMaximumButton);
    m_pclSliderLayout = new QVBoxLayout();
    m_pclSliderLayout->addStretch(1);
    m_pclSliderLayout->addWidget(m_pclSlider);
    m_pclSliderLayout->addLayout(m_pclButtonLayout);
    m_pclSliderLayout->addStretch(1);

    bool bOkay = static_cast<bool>(
        connect(m_pclSlider, &QSlider::sliderReleased, this, &CSliderDisplayWidget::SliderHandleReleased));
    bOkay = bOkay &&
            static_cast<bool>(connect(m_pclSlider, &QSlider::valueChanged, this, &CSliderDisplayWidget::ValueChanged));
    // Slots run in the order they were connected, so listeners of ValueChanged hear the new value
    // before the detail line is rewritten.
    bOkay = bOkay &&
            static_cast<bool>(connect(m_pclSlider, &QSlider::valueChanged, this, &CSliderDisplayWidget::vSetValue));
    bOkay = bOkay && static_cast<bool>(connect(m_pclMinimumButton, &QAbstractButton::released, this,
                                               &CSliderDisplayWidget::vSetMinimumButtonReleased));
    bOkay = bOkay && static_cast<bool>(connect(m_pclMaximumButton, &QAbstractButton::released, this,
                                               &CSliderDisplayWidget::vSetMaximumButtonReleased));
    assert(bOkay);
    (void)bOkay;
}

void CSliderDisplayWidget::vSetTitle(const QString& clTitle)
{
    m_pclDetailDisplay->vSetText(0, clTitle);
}

void CSliderDisplayWidget::vSetIcon(const QIcon& clIcon)
{
    m_pclDetailDisplay->pclGetButton()->vSetIcon(clIcon, GuiHelpers::clGetScaledSize(17));
}

void CSliderDisplayWidget::vSetButtonIcon(COrvanePushButton* pclButton, const QString& clImageName)
{
    // Scaled once and used for both the pixmap and the icon, so the two sizes cannot differ.
    const int iSide = GuiHelpers::iScaled(33);
    const QSize clSize(iSide, iSide);
    pclButton->vSetIcon(QIcon(ImageCache::clGetPixmap(clImageName, clSize)), clSize);
}

void CSliderDisplayWidget::vSetMinimumButtonIcon(const QString& clImageName)
{
    vSetButtonIcon(m_pclMinimumButton, clImageName);
}

void CSliderDisplayWidget::vSetMaximumButtonIcon(const QString& clImageName)
{
    vSetButtonIcon(m_pclMaximumButton, clImageName);
}

void CSliderDisplayWidget::vSetMinimum(int iMinimum)
{
    // QSlider lifts its maximum too if the new minimum lies above it, and pulls the value into the
    // range: with value 20, a minimum of 30 gives 30 and one ValueChanged(30). The call after it
    // then only rewrites the text.
    m_pclSlider->setMinimum(iMinimum);
    vSetValue(std::max(iGetValue(), iMinimum));
}

void CSliderDisplayWidget::vSetMaximum(int iMaximum)
{
    // Mirror of vSetMinimum: a maximum below the current minimum takes the minimum down with it.
    m_pclSlider->setMaximum(iMaximum);
    vSetValue(std::min(iGetValue(), iMaximum));
}

void CSliderDisplayWidget::vSetTracking(bool bTracking)
{
    // With tracking off, QSlider reports a drag only on release, so ValueChanged and the detail
    // line stand still until then.
    m_pclSlider->setTracking(bTracking);
}

int CSliderDisplayWidget::iGetValue() const
{
    return m_pclSlider->value();
}

void CSliderDisplayWidget::vSetValue(int iValue)
{
    // With the range 0..100, 130 becomes 100 and -5 becomes 0. The text is written even when the
    // value stays the same, since no signal would do it then.
    const int iClamped = std::max(m_pclSlider->minimum(), std::min(m_pclSlider->maximum(), iValue));
    m_pclSlider->setValue(iClamped);
    m_pclDetailDisplay->vSetText(1, QStringLiteral("%1").arg(iClamped));
}

void CSliderDisplayWidget::vSetMinimumButtonReleased()
{
    // Moves the value first, so slots of MinimumButtonReleased already read the minimum. That
    // signal is sent even if the slider was there before, when ValueChanged stays silent.
    m_pclSlider->setValue(m_pclSlider->minimum());
    emit MinimumButtonReleased();
}

void CSliderDisplayWidget::vSetMaximumButtonReleased()
{
    m_pclSlider->setValue(m_pclSlider->maximum());
    emit MaximumButtonReleased();
}
