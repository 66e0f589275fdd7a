// A sample screen built from the kit (a form with title, text, picture and
// 2 x 2 buttons; labels of every font size; a transparent and a disabled
// button) under the real style sheet of each screen variant. Its screenshot,
// and under a real X server the grabbed window, go to
// build/<tree>/pictures/guikit for a person to look at, and are probed here.
//
// Offscreen, every variant is set in-process. The window test runs under
// xvfb-run (one CTest test per variant): the variant comes from the X
// screen's size through main's start-up path.
#include "guikit/FormWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/IdPushButton.h"
#include "guikit/ImageCache.h"
#include "guikit/OrvanePushButton.h"

#include "BoardRoot.h"
#include "KitTestApp.h"
#include "LoadedLibraries.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <functional>
#include <map>

namespace {

using namespace GuiHelpers;

// Builds one widget tree from the kit's parts, shows it under the style sheet of a screen variant
// and checks it in two ways: by the fonts Qt resolved and by single pixels of a picture. Both
// tests take the same path: choose the variant, apply the sheet, construct and show the screen,
// wait for exposure, then compare fonts, shoot and probe. The variant has to come first, because
// the constructor fixes its geometry and icon sizes with the scale then in force. The probes use
// the same scaling helpers, so one set of positions serves each variant.
const QColor CL_BACKGROUND(255, 255, 255);

// The child widgets belong to Qt's parent chain, so the plain pointers kept here are valid exactly
// as long as the screen lives and must not be deleted.
class CSampleScreen : public QWidget {
public:
    CSampleScreen()
    {
        resize(iGetScreenWidth(), iGetScreenHeight());
        setAutoFillBackground(true);
        // The probes outside the form's rounded corner and through the transparent button compare
        // against this colour, so it has to differ from the form's fill.
        QPalette clPalette = palette();
        clPalette.setColor(QPalette::Window, CL_BACKGROUND);
        setPalette(clPalette);

        m_pclForm = new CFormWidget(this);
        // In unscaled units the form spans 4 to 240 across and the column beside it 244 to 316,
        // which leaves a gap of 4 between them and, on a 320 x 240 base, at both edges.
        m_pclForm->setGeometry(QRect(clScaledPoint(4, 4), clScaledSize(236, 232)));
        m_pclForm->vSetTitle(QStringLiteral("Sample form"));
        m_pclForm->vSetText(QStringLiteral("Text beside the picture"));
        m_pclForm->vSetPixmap(ImageCache::clGetPixmap(":/images/msg_information.svg", clGetScaledSize(19)), true);
        m_pclForm->vSetButtonCount(2, 2);
        // Indexes count from 0 and captions from 1: button 0 shows "1" and is used for the font
        // check, button 3 shows "4" and is probed for its colour.
        for (int k = 0; k < 4; ++k)
            m_pclForm->vSetButtonText(k, QString::number(k + 1));

        QWidget* pclColumn = new QWidget(this);
        pclColumn->setGeometry(QRect(clScaledPoint(244, 4), clScaledSize(72, 232)));
        QVBoxLayout* pclLayout = new QVBoxLayout(pclColumn);
        pclLayout->setContentsMargins(0, 0, 0, 0);
        for (const char* pcSize : {"", "verysmall", "small", "medium", "large"}) {
            QLabel* pclLabel = new QLabel(QStringLiteral("Aa"), pclColumn);
            // Style sheet property selectors are evaluated when a widget is polished, so the
            // property is set before the label is first shown; a later change would need a
            // repolish. The plain label gets no property at all.
            if (*pcSize != '\0')
                pclLabel->setProperty("fontsize", QString::fromLatin1(pcSize));
            pclLayout->addWidget(pclLabel);
            // The key becomes a std::string, so lookups compare the text and not the address of
            // the literal.
            m_mapLabels[pcSize] = pclLabel;
        }
        m_pclTransparent = new COrvanePushButton(":/images/okay.svg", clGetScaledSize(19), pclColumn);
        m_pclTransparent->setProperty("transparent", true);
        m_pclDisabled = new COrvanePushButton(9, QStringLiteral("D"), pclColumn);
        m_pclDisabled->setEnabled(false);
        QHBoxLayout* pclButtons = new QHBoxLayout();
        pclButtons->setSpacing(iScaled(2));
        // With a fixed size the layout can neither stretch nor squeeze the pair, which keeps the
        // probes near their left edges on the button.
        for (COrvanePushButton* pcl : {m_pclTransparent, m_pclDisabled}) {
            pcl->setFixedSize(clGetScaledSize(10));
            pclButtons->addWidget(pcl);
        }
        pclLayout->addLayout(pclButtons);
        // The stretch takes the spare height, so the labels and buttons stay packed at the top.
        pclLayout->addStretch(1);
    }

    static QPoint clScaledPoint(int iX, int iY) { return QPoint(iScaled(iX), iScaled(iY)); }

    CFormWidget* m_pclForm;
    std::map<std::string, QLabel*> m_mapLabels;
    COrvanePushButton* m_pclTransparent;
    COrvanePushButton* m_pclDisabled;
};

// Font sizes of the sheet by variant: labels plain, verysmall, small, medium,
// large, then the "small" button font.
struct SFonts {
    int aiLabel[5];
    int iButtonSmall;
};
// Most sizes are the default row times the variant's factor with the fraction cut: plain 10 gives
// 15, 20 and 25, and large 25 gives 37 from 37.5. The medium 26 of HSVga breaks the pattern (18 x
// 1.5 is 27), so the table cannot be replaced by a multiplication.
SFonts stFonts(EScreenType eType)
{
    switch (eType) {
    case HSVga:
        return {{15, 12, 18, 26, 37}, 15};
    case Vga:
        return {{20, 16, 24, 36, 50}, 20};
    case SVga:
        return {{25, 20, 30, 45, 62}, 25};
    default: // QVga and Custom share a sheet
        return {{10, 8, 12, 18, 25}, 10};
    }
}

void vExpectFonts(CSampleScreen& rclScreen)
{
    const SFonts st = stFonts(eGetScreenType());
    const char* const apcSizes[] = {"", "verysmall", "small", "medium", "large"};
    for (int i = 0; i < 5; ++i) {
        // operator[] would insert a null pointer for an unknown key, so this list has to match the
        // names used in the constructor.
        QLabel* pclLabel = rclScreen.m_mapLabels[apcSizes[i]];
        // Polishing is what applies the sheet; before it, font() may still report the default
        // font.
        pclLabel->ensurePolished();
        EXPECT_EQ(pclLabel->font().pointSize(), st.aiLabel[i]) << "label '" << apcSizes[i] << "'";
        EXPECT_TRUE(pclLabel->font().bold()) << apcSizes[i];
        EXPECT_EQ(pclLabel->font().family(), QStringLiteral("Tahoma"));
    }
    // Relies on the title being the first label found below the form. value(0) yields null on an
    // empty list, which the assertion then catches.
    QLabel* pclTitle = rclScreen.m_pclForm->findChildren<QLabel*>().value(0);
    ASSERT_NE(pclTitle, nullptr);
    EXPECT_EQ(pclTitle->font().pointSize(), st.aiLabel[2]); // the form's title is "small"
    EXPECT_EQ(rclScreen.m_pclForm->pclGetTextLabel()->font().pointSize(), st.aiLabel[0]);
    CIdPushButton* pclButton = rclScreen.m_pclForm->pclGetButton(0);
    pclButton->ensurePolished();
    EXPECT_EQ(pclButton->font().pointSize(), st.iButtonSmall);
    EXPECT_TRUE(pclButton->font().bold());
}

// Where a widget lies on the screen picture.
QRect clOnScreen(const QWidget* pclWidget, const QWidget* pclScreen)
{
    // mapTo requires pclScreen to be an ancestor of the widget.
    return QRect(pclWidget->mapTo(pclScreen, QPoint(0, 0)), pclWidget->size());
}

// Reads positions from the live layout, so the screen must still exist, shown, when this runs. The
// image needs one pixel per widget pixel, which the size check covers. A null image ends only this
// helper, not the calling test.
void vExpectPicture(const QImage& clImage, CSampleScreen& rclScreen, const std::string& strWhat)
{
    SCOPED_TRACE(strWhat);
    ASSERT_FALSE(clImage.isNull());
    EXPECT_EQ(clImage.size(), QSize(iGetScreenWidth(), iGetScreenHeight()));
    // rgb() carries an opaque alpha byte; the mask drops it so that the value compares with plain
    // RRGGBB literals.
    auto clAt = [&](const QPoint& cl) { return clImage.pixelColor(cl).rgb() & 0xffffff; };

    const QRect clForm = clOnScreen(rclScreen.m_pclForm, &rclScreen);
    // At factor 2 the inset is 4 and the pen 6, so the outline is probed 4 pixels inside the edge
    // and the fill 4 + 6 + 2 = 12 pixels inside, just past the pen.
    const int iInset = iScaled(2);
    const int iPen = iScaled(3);
    EXPECT_EQ(clAt(QPoint(clForm.center().x(), clForm.top() + iInset)), 0xfaaf40u) << "outline, top";
    EXPECT_EQ(clAt(QPoint(clForm.left() + iInset, clForm.center().y())), 0xfaaf40u) << "outline, left";
    EXPECT_EQ(clAt(QPoint(clForm.left() + iInset + iPen + 2, clForm.center().y())), 0xc6c6c6u) << "fill";
    // The additional scaled 10 downwards keeps this probe clear of the rounded corner.
    EXPECT_EQ(clAt(QPoint(clForm.right() - iInset - iPen - 2, clForm.top() + iInset + iPen + 2 + iScaled(10))),
              0xc6c6c6u)
        << "fill, upper right";
    EXPECT_EQ(clAt(clForm.topLeft()), CL_BACKGROUND.rgb() & 0xffffff) << "outside the rounded corner";

    const QRect clButton = clOnScreen(rclScreen.m_pclForm->pclGetButton(3), &rclScreen);
    // Probed near the left edge instead of the middle, so that the caption does not decide the
    // colour.
    EXPECT_EQ(clAt(QPoint(clButton.left() + iScaled(6), clButton.center().y())), 0x9999ffu) << "button";
    const QRect clDisabled = clOnScreen(rclScreen.m_pclDisabled, &rclScreen);
    EXPECT_EQ(clAt(QPoint(clDisabled.left() + iScaled(6), clDisabled.center().y())), 0xb5b5b5u) << "disabled";
    const QRect clTransparent = clOnScreen(rclScreen.m_pclTransparent, &rclScreen);
    EXPECT_EQ(clAt(clTransparent.topLeft() + QPoint(2, 2)), CL_BACKGROUND.rgb() & 0xffffff) << "transparent";
    // The okay icon in the transparent button's middle is green.
    const QColor clIcon = clImage.pixelColor(clTransparent.center());
    // Only the order of the channels is compared, so the exact shade of the drawn icon is left
    // open.
    EXPECT_GT(clIcon.green(), clIcon.red()) << clIcon.name().toStdString();
}

class CSampleScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The query has to be in place before the directory is initialised, because it decides
        // which folder is chosen. It outlives the fixture object, hence the reset in TearDown.
        vSetEmbeddedQuery([] { return false; }); // screenshots into the data directory
        ASSERT_TRUE(bInitScreenshotDirectory());
        ASSERT_TRUE(ImageCache::bInitCacheDirectory());
    }
    void TearDown() override { vSetEmbeddedQuery(nullptr); }

    // Takes the screenshot, keeps it under pictures/guikit and returns it.
    QImage clShoot(CSampleScreen& rclScreen, const QString& clKeepAs)
    {
        // The name is read before the shot, since taking one moves the counter on to the next
        // name.
        const QString clShot = clGetScreenshotFileName();
        EXPECT_TRUE(bTakeScreenshot(&rclScreen));
        const QString clKept = KitTest::clPicturesDir() + QLatin1Char('/') + clKeepAs;
        // QFile::copy refuses to overwrite, so a picture left by an earlier run has to go first.
        QFile::remove(clKept);
        EXPECT_TRUE(QFile::copy(clShot, clKept)) << clShot.toStdString();
        return QImage(clShot, "PNG");
    }
    void vApplySheet()
    {
        QApplication* pclApp = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_TRUE(bSetApplicationStyleSheet(*pclApp));
    }

    TestSupport::CBoardRoot m_clRoot;
};

// The variants as main sets them; the offscreen screen is 800 x 600.
const std::map<std::string, std::function<void()>> MAP_OFFSCREEN_VARIANTS = {
    {"QVga", [] { vSetScreenAtStartup(QVga, false, 0, 0); }},
    {"HSVga", [] { vSetScreenAtStartup(HSVga, false, 0, 0); }},
    {"Vga", [] { vSetScreenAtStartup(Vga, false, 0, 0); }},
    {"SVga", [] { vSetScreenAtStartup(Custom, false, 0, 0); }},
    {"Custom", [] { vSetScreenAtStartup(Custom, true, 1024, 600); }},
};

// The parameter serves three times: as key into the variant map, as expected type name and as
// suffix of the test name.
class CSampleScreenOffscreen : public CSampleScreenTest, public testing::WithParamInterface<std::string> {};

TEST_P(CSampleScreenOffscreen, LooksAsTheVariantSays)
{
    MAP_OFFSCREEN_VARIANTS.at(GetParam())();
    // For SVga the start-up call is given Custom without a size, so this also checks that an 800 x
    // 600 screen is recognised as SVga.
    EXPECT_EQ(clGetScreenTypeName().toStdString(), GetParam());
    // The requested 1024 x 600 is wider than the screen and is expected to come back as 800 x 600,
    // which gives the factor 2.5 (800 / 320 and 600 / 240). The fonts nevertheless stay at the
    // QVga sizes.
    if (GetParam() == "Custom") {
        EXPECT_EQ(QSize(iGetScreenWidth(), iGetScreenHeight()), QSize(800, 600));
        EXPECT_FLOAT_EQ(fGetScaleFactor(), 2.5f);
    }
    vApplySheet();
    CSampleScreen clScreen;
    clScreen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clScreen));
    vExpectFonts(clScreen);
    const QImage clShot = clShoot(clScreen, QStringLiteral("sample_%1_offscreen.png").arg(clGetScreenTypeName()));
    vExpectPicture(clShot, clScreen, "screenshot");
}

INSTANTIATE_TEST_SUITE_P(Variants, CSampleScreenOffscreen,
                         testing::Values("QVga", "HSVga", "Vga", "SVga", "Custom"),
                         [](const testing::TestParamInfo<std::string>& st) { return st.param; });

// Under xvfb-run with ORVANE_EXPECT_VARIANT set (see the CMake file).
TEST_F(CSampleScreenTest, RealWindowOfTheXScreensVariant)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("ORVANE_EXPECT_VARIANT"))
        GTEST_SKIP() << "runs under xvfb-run";
    vSetScreenAtStartup(Custom, false, 0, 0);
    EXPECT_EQ(clGetScreenTypeName(), qEnvironmentVariable("ORVANE_EXPECT_VARIANT"));
    vApplySheet();
    CSampleScreen clScreen;
    // Without a frame and at the origin, the window's pixels coincide with the X screen's. The
    // flags are set before show(), because changing them hides a visible widget.
    clScreen.setWindowFlags(Qt::FramelessWindowHint);
    clScreen.move(0, 0);
    clScreen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clScreen));
    QCoreApplication::processEvents();
    // A widget window: Qt's GL integration stays out of the process.
    EXPECT_FALSE(TestSupport::bLibraryLoaded("xcbglintegrations"));
    vExpectFonts(clScreen);

    const QImage clShot = clShoot(clScreen, QStringLiteral("sample_%1_xvfb.png").arg(clGetScreenTypeName()));
    vExpectPicture(clShot, clScreen, "screenshot");

    // What the X server shows: the window grabbed back, once the form's
    // fill has reached it.
    const QRect clForm = clOnScreen(clScreen.m_pclForm, &clScreen);
    // The same point as the first fill probe in vExpectPicture: inset, pen and 2 pixels more.
    const QPoint clFill(clForm.left() + iScaled(2) + iScaled(3) + 2, clForm.center().y());
    QImage clWindow;
    // Up to 100 tries with 20 ms between them, so about 2 seconds. If the fill never appears, the
    // last grab goes on to be saved and fails in the checks below.
    for (int i = 0; i < 100; ++i) {
        clWindow = QGuiApplication::primaryScreen()->grabWindow(clScreen.winId()).toImage();
        if (!clWindow.isNull() && (clWindow.pixelColor(clFill).rgb() & 0xffffff) == 0xc6c6c6u)
            break;
        QTest::qWait(20);
    }
    const QString clKept = KitTest::clPicturesDir() + QStringLiteral("/sample_%1_xvfb_window.png").arg(clGetScreenTypeName());
    // Saved before it is probed, so a failing run leaves the picture to look at.
    EXPECT_TRUE(clWindow.save(clKept, "PNG"));
    vExpectPicture(clWindow, clScreen, "grabbed window");
}

} // namespace
