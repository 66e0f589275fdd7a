// The radio selector (checking by id, taps, indicators drawn from the cached
// PNGs also under a data directory whose name needs quoting) and the slider
// display; pictures at every screen variant.
#define QTEST_QPA_MOUSE_HANDLING
#include "guikit/CustomRadioButton.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/RadioButtonSelectorWidget.h"
#include "guikit/SliderDisplayWidget.h"

#include "BoardRoot.h"
#include "ControlPictures.h"
#include "KitTestApp.h"
#include "SignalRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <cstdlib>

namespace {

using TestSupport::CSignalRecorder;

// Drives the radio selector and the slider through setters and simulated taps, and reads the
// outcome from recorded signals, checked states and drawn pixels. The behaviour tests use a fixed
// variant, while the picture tests repeat for each variant in KitTest::astVariants(). Variant and
// image cache are set up before a control is built, because the indicators come from cached PNGs
// whose size follows the scale. A recorder sees only what is emitted after its construction, so
// the place where it is created or cleared decides which emissions a check covers.
QList<CCustomRadioButton*> aclChoices()
{
    return {new CCustomRadioButton(1, QStringLiteral("Off")), new CCustomRadioButton(2, QStringLiteral("Low")),
            new CCustomRadioButton(3, QStringLiteral("High"))};
}

// Works only for selectors built from aclChoices: the ids 1 to 3 are fixed, and pclGetButton
// returns null for an unknown id.
QList<bool> abChecked(const CRadioButtonSelectorWidget& rclSelector)
{
    QList<bool> ab;
    for (int iId = 1; iId <= 3; ++iId)
        ab.append(rclSelector.pclGetButton(iId)->isChecked());
    return ab;
}

class CSelectorsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the variant, so that sizes given in plain pixels hold in these tests.
        GuiHelpers::vSetScreenType(GuiHelpers::QVga);
        ASSERT_TRUE(ImageCache::bInitCacheDirectory());
    }

    TestSupport::CBoardRoot m_clRoot;
    KitTest::CRecordingPlayer m_clPlayer;
};

TEST_F(CSelectorsTest, CheckingByIdEmitsTheId)
{
    CRadioButtonSelectorWidget clSelector(aclChoices());
    EXPECT_EQ(abChecked(clSelector), (QList<bool>{false, false, false}));
    clSelector.vSetCheckedButton(2);
    CSignalRecorder clRec(&clSelector); // a page connecting only now misses that emission
    EXPECT_EQ(abChecked(clSelector), (QList<bool>{false, true, false}));
    clSelector.vSetCheckedButton(9); // auto-exclusive: the checked one stays
    EXPECT_EQ(abChecked(clSelector), (QList<bool>{false, true, false}));
    clSelector.vSetCheckedButton(3);
    EXPECT_EQ(abChecked(clSelector), (QList<bool>{false, false, true}));
    // The id is emitted even for 9, which no button has and which changes no state. The emission
    // for 2 is absent because the recorder did not exist yet.
    EXPECT_EQ(clRec.clNames(), (QStringList{"ButtonReleased(9)", "ButtonReleased(3)"}));
    EXPECT_EQ(clSelector.pclGetButton(9), nullptr);
    // The buttons are created without a parent; the selector adopts them and so deletes them with
    // itself.
    EXPECT_EQ(clSelector.pclGetButton(2)->parent(), &clSelector);
}

TEST_F(CSelectorsTest, TapsReportTheIdAlsoOfTheCheckedButton)
{
    CRadioButtonSelectorWidget clSelector(aclChoices());
    clSelector.vSetTitle(QStringLiteral("Sensitivity"));
    clSelector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clSelector));
    CSignalRecorder clRec(&clSelector);
    CCustomRadioButton* pclLow = clSelector.pclGetButton(2);
    // The middle of the whole button, to show that a tap beside the indicator counts too.
    const QPoint clOnLabel(pclLow->width() / 2, pclLow->height() / 2);
    QTest::mouseClick(pclLow, Qt::LeftButton, Qt::NoModifier, clOnLabel);
    // The second tap changes no state but must still be reported, so a signal that fires only on
    // toggling would not do here.
    QTest::mouseClick(pclLow, Qt::LeftButton, Qt::NoModifier, clOnLabel);
    QTest::mouseClick(clSelector.pclGetDetailDisplay()->pclGetButton(), Qt::LeftButton);
    EXPECT_EQ(clRec.clNames(), (QStringList{"ButtonReleased(2)", "ButtonReleased(2)", "IconReleased"}));
    EXPECT_EQ(abChecked(clSelector), (QList<bool>{false, true, false}));
    // The title arrives wrapped in font markup, so comparing with the plain text would fail.
    EXPECT_EQ(clSelector.pclGetDetailDisplay()->pclGetLabel(0)->text(),
              QStringLiteral("<font color=\"black\">Sensitivity</font>"));
}

TEST_F(CSelectorsTest, EmptyListShowsOnlyTheDetailDisplay)
{
    CRadioButtonSelectorWidget clSelector({});
    EXPECT_TRUE(clSelector.findChildren<QRadioButton*>().isEmpty());
    EXPECT_NE(clSelector.pclGetDetailDisplay(), nullptr);
    // Nothing is expected beyond returning normally when there is no button to check.
    clSelector.vSetCheckedButton(1);
}

// The indicator of a shown radio button in its own grab, against the cached
// PNG of the image at that size: the opaque pixels must be the PNG's.
void vExpectIndicatorFromCache(CCustomRadioButton* pclButton, const char* pcImage, int iSize)
{
    // The style is asked for the rectangle, so the comparison follows the place and size that the
    // button's style sheet gives the indicator.
    QStyleOptionButton clOption;
    clOption.initFrom(pclButton);
    const QRect clIndicator = pclButton->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &clOption, pclButton);
    EXPECT_EQ(clIndicator.size(), QSize(iSize, iSize));
    // Both images are brought to the same format without premultiplied alpha, so that their pixel
    // values can be compared directly.
    const QImage clGrab = pclButton->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QString clCached = ImageCache::clGetCacheFileName(QDir(QString::fromStdString(ImageCache::clGetCacheDirectory())),
                                                            QString::fromLatin1(pcImage), QSize(iSize, iSize));
    const QImage clPng = QImage(clCached, "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(clPng.size(), QSize(iSize, iSize)) << clCached.toStdString();
    int iOpaque = 0, iSame = 0;
    for (int y = 0; y < iSize; ++y) {
        for (int x = 0; x < iSize; ++x) {
            const QRgb uiPng = clPng.pixel(x, y);
            // Partly transparent pixels are blended with the background in the grab and cannot
            // match the PNG, so only opaque ones are counted.
            if (qAlpha(uiPng) != 255)
                continue;
            ++iOpaque;
            iSame += (clGrab.pixel(clIndicator.topLeft() + QPoint(x, y)) & 0xffffff) == (uiPng & 0xffffff);
        }
    }
    // Guards against an empty match, since 0 of 0 would pass the next check. At size 62 more than
    // 3844 / 3 = 1281 opaque pixels are needed.
    EXPECT_GT(iOpaque, iSize * iSize / 3);
    EXPECT_EQ(iSame, iOpaque) << pcImage;
}

// A data directory below a board root whose name has a blank and an unmatched ")".
class CAwkwardRoot {
public:
    // The initialiser uses m_clBase, so that member has to stay declared before m_strRoot.
    CAwkwardRoot() : m_strRoot(m_clBase.strRoot() + "/board) root")
    {
        QDir().mkpath(QString::fromStdString(m_strRoot));
        ::setenv("ORVANE_BOARD_ROOT", m_strRoot.c_str(), 1);
    }
    // Points the variable back at the base root before m_clBase is destroyed, as members go only
    // after this body has run.
    ~CAwkwardRoot() { ::setenv("ORVANE_BOARD_ROOT", m_clBase.strRoot().c_str(), 1); }

private:
    TestSupport::CBoardRoot m_clBase;
    std::string m_strRoot;
};

TEST(SelectorIndicators, AtFactorTwoTheIndicatorsAre62PixelsFromTheCachedPngs)
{
    KitTest::CRecordingPlayer clPlayer;
    CAwkwardRoot clRoot;
    GuiHelpers::vSetScreenType(GuiHelpers::Vga);
    ASSERT_TRUE(ImageCache::bInitCacheDirectory());
    // Makes sure that the awkward name really is part of the cache path; otherwise the checks
    // below would prove nothing about quoting.
    ASSERT_NE(ImageCache::clGetCacheDirectory().find("board) root"), std::string::npos);
    CRadioButtonSelectorWidget clSelector(aclChoices());
    clSelector.vSetCheckedButton(2);
    clSelector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clSelector));
    // Without the quotes the unmatched ")" in the path would end the url early and the indicator
    // image would not be found.
    EXPECT_TRUE(clSelector.pclGetButton(1)->styleSheet().contains(QStringLiteral("url(\"")));
    // The size is 31 scaled by 2. Button 2 is checked and 3 is not, so both images are covered.
    vExpectIndicatorFromCache(clSelector.pclGetButton(2), ":/images/radio_on.svg", 62);
    vExpectIndicatorFromCache(clSelector.pclGetButton(3), ":/images/radio_off.svg", 62);
}

TEST_F(CSelectorsTest, SliderButtonsAndRange)
{
    CSliderDisplayWidget clSlider;
    EXPECT_EQ(clSlider.iGetValue(), 0);
    EXPECT_EQ(clSlider.pclGetSlider()->minimum(), 0);
    EXPECT_EQ(clSlider.pclGetSlider()->maximum(), 100);
    EXPECT_TRUE(clSlider.pclGetDetailDisplay()->pclGetLabel(1)->text().isEmpty());
    EXPECT_TRUE(clSlider.pclGetMaximumButton()->icon().isNull());
    clSlider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clSlider));
    CSignalRecorder clRec(&clSlider);
    QTest::mouseClick(clSlider.pclGetMaximumButton(), Qt::LeftButton);
    QTest::mouseClick(clSlider.pclGetMaximumButton(), Qt::LeftButton);
    // The first tap moves the value from 0 to 100 and reports the value before the button. The
    // second finds it at 100 already, so only the button is reported.
    EXPECT_EQ(clRec.clNames(),
              (QStringList{"ValueChanged(100)", "MaximumButtonReleased", "MaximumButtonReleased"}));
    EXPECT_EQ(clSlider.pclGetDetailDisplay()->pclGetLabel(1)->text(), QStringLiteral("<font color=\"black\">100</font>"));

    clSlider.vSetValue(80);
    // Drops the emission for 80, so that only the effect of the new maximum is left to check.
    clRec.vClear();
    // Lowering the maximum below the value pulls it along, 80 to 50, and reports the change.
    // Raising the minimum further down does the same, 0 to 10.
    clSlider.vSetMaximum(50);
    EXPECT_EQ(clSlider.iGetValue(), 50);
    EXPECT_EQ(clRec.clNames(), QStringList{"ValueChanged(50)"});
    clRec.vClear();
    QTest::mouseClick(clSlider.pclGetMinimumButton(), Qt::LeftButton);
    EXPECT_EQ(clRec.clNames(), (QStringList{"ValueChanged(0)", "MinimumButtonReleased"}));
    clRec.vClear();
    clSlider.vSetMinimum(10);
    EXPECT_EQ(clRec.clNames(), QStringList{"ValueChanged(10)"});
    clSlider.vSetValue(500); // clamped, and shown clamped
    EXPECT_EQ(clSlider.iGetValue(), 50);
    EXPECT_EQ(clSlider.pclGetDetailDisplay()->pclGetLabel(1)->text(), QStringLiteral("<font color=\"black\">50</font>"));
    clSlider.vSetTracking(false);
    // Without tracking, a QSlider holds back valueChanged during a drag until the handle is
    // released.
    EXPECT_FALSE(clSlider.pclGetSlider()->hasTracking());
    clSlider.vSetMaximumButtonIcon(QStringLiteral(":/images/plus.svg"));
    EXPECT_EQ(clSlider.pclGetMaximumButton()->iconSize(), QSize(33, 33));
    EXPECT_FALSE(clSlider.pclGetMaximumButton()->icon().isNull());
}

class CSelectorPictures : public testing::TestWithParam<KitTest::SVariant> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ImageCache::bInitCacheDirectory());
        KitTest::vUseVariant(GetParam());
    }
    TestSupport::CBoardRoot m_clRoot;
    KitTest::CRecordingPlayer m_clPlayer;
};

TEST_P(CSelectorPictures, RadioSelector)
{
    CRadioButtonSelectorWidget clSelector(aclChoices());
    clSelector.vSetTitle(QStringLiteral("Sensitivity"));
    clSelector.vSetIcon(QIcon(ImageCache::clGetPixmap(":/images/msg_information.svg", GuiHelpers::clGetScaledSize(17))));
    clSelector.vSetCheckedButton(2);
    const QImage clImage = KitTest::clDrawControl(clSelector, QStringLiteral("radio_selector"));
    EXPECT_EQ(clImage.size(), GuiHelpers::clGetScaledSize(0));
    // The indicator grows with the variant: 31 pixels at factor 1, 62 at factor 2.
    vExpectIndicatorFromCache(clSelector.pclGetButton(2), ":/images/radio_on.svg", GuiHelpers::iScaled(31));
    vExpectIndicatorFromCache(clSelector.pclGetButton(1), ":/images/radio_off.svg", GuiHelpers::iScaled(31));
    // The buttons have to lie wholly to the right of the detail display.
    EXPECT_GT(KitTest::clRectIn(clSelector.pclGetButton(1), &clSelector).left(),
              KitTest::clRectIn(clSelector.pclGetDetailDisplay(), &clSelector).right());
}

TEST_P(CSelectorPictures, Slider)
{
    CSliderDisplayWidget clSlider;
    clSlider.vSetTitle(QStringLiteral("Volume"));
    clSlider.vSetMinimumButtonIcon(QStringLiteral(":/images/minus.svg"));
    clSlider.vSetMaximumButtonIcon(QStringLiteral(":/images/plus.svg"));
    clSlider.vSetValue(70);
    const QImage clImage = KitTest::clDrawControl(clSlider, QStringLiteral("slider"));
    EXPECT_EQ(clImage.size(), GuiHelpers::clGetScaledSize(0));
    const QRect clBar = KitTest::clRectIn(clSlider.pclGetSlider(), &clSlider);
    const QRect clMin = KitTest::clRectIn(clSlider.pclGetMinimumButton(), &clSlider);
    const QRect clMax = KitTest::clRectIn(clSlider.pclGetMaximumButton(), &clSlider);
    // QRect::bottom() is the last row inside the rectangle: a bar on rows 10 to 19 has bottom 19,
    // and a button directly below it has top 20. The comparison therefore tolerates one shared
    // row.
    EXPECT_GE(clMin.top(), clBar.bottom());
    EXPECT_LT(clMin.right(), clMax.left());
    // The bar has to end before the detail display begins, the reverse of the radio selector's
    // order.
    EXPECT_LT(clBar.right(), KitTest::clRectIn(clSlider.pclGetDetailDisplay(), &clSlider).left());
}

INSTANTIATE_TEST_SUITE_P(Variants, CSelectorPictures, testing::ValuesIn(KitTest::astVariants()),
                         KitTest::strVariantName);

} // namespace
