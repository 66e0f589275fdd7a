// Screen variants, scaling, names, float texts, the splash file, the model
// queries and the style-sheet loader.
#include "guikit/GuiHelpers.h"

#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>

namespace {

using namespace GuiHelpers;

// One row of the size and type tests: the size handed in, then the variant, stored size and scale
// factor expected from it. The helpers keep the chosen variant in state shared by the whole
// program, so a test that depends on a variant sets it first, reads the outcome through the
// getters, and undoes the locale, model or style sheet it installed. In the rows the factor is the
// stored width over 320, for example 480 / 320 = 1.5.
struct SSizeCase {
    int iWidth, iHeight;
    EScreenType eType;
    int iStoredWidth, iStoredHeight;
    float fFactor;
};

// A size that matches none of the four fixed variants becomes Custom and is cut to the largest 4:3
// area inside it. A screen that is too wide loses width: 480 x 272 keeps its 272 lines, and 272 *
// 4 / 3 = 362.67 is cut to 362. One that is too tall loses height: 1280 x 1024 keeps 1280 columns,
// and 1280 * 3 / 4 = 960.
TEST(GuiHelpersScreen, SizeSelectsVariantOrCutsTo4By3)
{
    const SSizeCase astCases[] = {
        {320, 240, QVga, 320, 240, 1.0f},
        {400, 300, HSVga, 400, 300, 1.25f},
        {640, 480, Vga, 640, 480, 2.0f},
        {800, 600, SVga, 800, 600, 2.5f},
        {800, 480, Custom, 640, 480, 2.0f}, // 640 x 480, yet not Vga
        {1024, 600, Custom, 800, 600, 2.5f},
        {1280, 1024, Custom, 1280, 960, 4.0f},
        {480, 272, Custom, 362, 272, 1.13125f},
        // Single precision: the same steps in double give 1024 x 767.
        {1024, 768, Custom, 1024, 768, 3.2f},
        {480, 640, Custom, 480, 360, 1.5f}, // no match for the turned Vga
    };
    for (const SSizeCase& st : astCases) {
        // The checks below look alike for each row, so the trace adds the size to a failure
        // message.
        SCOPED_TRACE(testing::Message() << st.iWidth << "x" << st.iHeight);
        vSetScreenSize(st.iWidth, st.iHeight);
        EXPECT_EQ(eGetScreenType(), st.eType);
        EXPECT_EQ(iGetScreenWidth(), st.iStoredWidth);
        EXPECT_EQ(iGetScreenHeight(), st.iStoredHeight);
        EXPECT_FLOAT_EQ(fGetScaleFactor(), st.fFactor);
    }
}

TEST(GuiHelpersScreen, TypeSetsItsSizeAndCustomKeepsTheStoredOne)
{
    // The type decides everything here, so the first two columns are unused and stay 0.
    const SSizeCase astCases[] = {
        {0, 0, QVga, 320, 240, 1.0f},
        {0, 0, HSVga, 400, 300, 1.25f},
        {0, 0, Vga, 640, 480, 2.0f},
        {0, 0, SVga, 800, 600, 2.5f},
    };
    for (const SSizeCase& st : astCases) {
        vSetScreenType(st.eType);
        EXPECT_EQ(iGetScreenWidth(), st.iStoredWidth);
        EXPECT_EQ(iGetScreenHeight(), st.iStoredHeight);
        EXPECT_FLOAT_EQ(fGetScaleFactor(), st.fFactor);
    }
    // Custom has no size of its own. It takes over what the previous variant stored, so QVga has
    // to come first for the 320 x 240 and factor 1 expected below.
    vSetScreenType(QVga);
    vSetScreenType(Custom);
    EXPECT_EQ(eGetScreenType(), Custom);
    EXPECT_EQ(iGetScreenWidth(), 320);
    EXPECT_EQ(iGetScreenHeight(), 240);
    EXPECT_FLOAT_EQ(fGetScaleFactor(), 1.0f);
    EXPECT_EQ(iScaled(100), 100);
}

TEST(GuiHelpersScreen, StartupPathTakesOptionThenExplicitSizeThenScreen)
{
    vSetScreenAtStartup(Vga, true, 1024, 600); // a fixed option ignores the size
    EXPECT_EQ(eGetScreenType(), Vga);
    // With Custom and an explicit size, the size goes through the same 4:3 cut as above: 600 * 4 /
    // 3 = 800, and 800 / 320 = 2.5. The type stays Custom although the stored size equals that of
    // SVga, because the match is made on the size before the cut.
    vSetScreenAtStartup(Custom, true, 1024, 600);
    EXPECT_EQ(eGetScreenType(), Custom);
    EXPECT_EQ(iGetScreenWidth(), 800);
    EXPECT_FLOAT_EQ(fGetScaleFactor(), 2.5f);
    // The offscreen platform's screen is 800 x 600.
    vSetScreenAtStartup(Custom, false, 0, 0);
    EXPECT_EQ(eGetScreenType(), SVga);
}

TEST(GuiHelpersScale, TruncatesAfterSinglePrecisionMultiplication)
{
    // HSVga has the factor 1.25, which leaves fractions and so tells truncation from rounding: 50
    // * 1.25 = 62.5 must give 62, and 10 * 1.25 = 12.5 must give 12.
    vSetScreenType(HSVga);
    EXPECT_EQ(iScaled(3), 3); // 3.75
    EXPECT_EQ(iScaled(50), 62);
    EXPECT_EQ(clScaledSize(10, 3), QSize(12, 3));
    EXPECT_EQ(clGetScaledSize(17), QSize(82, 82));
    EXPECT_EQ(clGetScaledSize(2), QSize(400, 300));
    EXPECT_EQ(clGetScaledSize(21), QSize(100, 73));
    // An index outside the size table gives the invalid QSize, which callers can tell from a real
    // size. The position table answers such an index with (0, 0) instead, which looks like a real
    // position.
    EXPECT_EQ(clGetScaledSize(25), QSize(-1, -1));
    EXPECT_EQ(clGetScaledSize(-1), QSize(-1, -1));

    vSetScreenType(Vga);
    EXPECT_EQ(clGetScaledPosition(2), QPoint(540, 120));
    EXPECT_EQ(clGetScaledPosition(3), QPoint(160, 420));
    EXPECT_EQ(clGetScaledPosition(7), QPoint(0, 0));
    EXPECT_EQ(clGetScaledPosition(-1), QPoint(0, 0));
}

TEST(GuiHelpersNames, VariantModelAndViewNames)
{
    const struct {
        EScreenType eType;
        const char* pcName;
        const char* pcModel;
    } astCases[] = {
        {QVga, "QVga", "Tessary Small"},       {HSVga, "HSVga", "Tessary Large"},
        {Vga, "Vga", "Tessary Small"},         {SVga, "SVga", "Tessary Large"},
        {Custom, "Custom", "Tessary (Custom)"}, {static_cast<EScreenType>(9), "Unk", "Unk"},
    };
    for (const auto& st : astCases) {
        vSetScreenType(st.eType);
        EXPECT_EQ(clGetScreenTypeName(), QLatin1String(st.pcName));
        EXPECT_EQ(clGetConsoleModelName(), QLatin1String(st.pcModel));
    }
    vSetScreenType(QVga);

    EXPECT_STREQ(pcGetViewName(OrvaneCommon::InvalidView), "InvalidView");
    EXPECT_STREQ(pcGetViewName(OrvaneCommon::RealtimeView), "RealtimeView");
    EXPECT_STREQ(pcGetViewName(OrvaneCommon::SwmView), "SwmView");
    // Both ends of the view range are tried, since a negative value would index in front of a name
    // table just as a large one would run past it.
    EXPECT_STREQ(pcGetViewName(static_cast<OrvaneCommon::EViews>(8)), "BadView");
    EXPECT_STREQ(pcGetViewName(static_cast<OrvaneCommon::EViews>(-1)), "BadView");
}

// Two directions with different rules: clFloatToString writes in the default locale, while
// fStringToFloat reads the C form with a decimal point. A text that does not parse gives 0, so the
// German "1,5" reads as 0 and not as 1.5.
TEST(GuiHelpersText, FloatTextFollowsLocaleParsingStaysInC)
{
    // A default-constructed QLocale is a copy of the current default, which makes it the value to
    // restore. The default locale is shared by the program and would otherwise stay German for
    // later tests.
    const QLocale clPrevious;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(clFloatToString(1234.5f, 2), QStringLiteral("1.234,50"));
    EXPECT_FLOAT_EQ(fStringToFloat(QStringLiteral("1,5")), 0.0f);
    EXPECT_FLOAT_EQ(fStringToFloat(QStringLiteral("1.5")), 1.5f);
    QLocale::setDefault(clPrevious);
    // The expected text comes from QLocale itself, because the restored locale depends on the
    // machine the test runs on.
    EXPECT_EQ(clFloatToString(1234.5f, 0), QLocale().toString(1234.5, 'f', 0));
    EXPECT_FLOAT_EQ(fStringToFloat(QStringLiteral("abc")), 0.0f);
    EXPECT_FLOAT_EQ(fStringToFloat(QStringLiteral("-2.25")), -2.25f);
}

// fDisplayStringToFloat is the counterpart of clFloatToString: it reads in the default locale,
// group separators included. Each row writes a value, checks the text and reads it back under the
// same locale, so "1.234,50" has to return 1234.5 in German.
TEST(GuiHelpersText, DisplayTextsReadBackInTheLocaleThatWroteThem)
{
    const QLocale clPrevious;
    struct SCase {
        QLocale::Language eLanguage;
        QLocale::Country eCountry;
        float fValue;
        int iDecimals;
        const char* pcShown;
    };
    const SCase astCases[] = {
        {QLocale::German, QLocale::Germany, 0.3f, 1, "0,3"},
        {QLocale::German, QLocale::Germany, 1234.5f, 2, "1.234,50"},
        {QLocale::English, QLocale::UnitedStates, 1000.0f, 1, "1,000.0"},
        {QLocale::English, QLocale::UnitedStates, 12.5f, 1, "12.5"},
        {QLocale::C, QLocale::AnyCountry, 1000.0f, 1, "1000.0"},
    };
    for (const SCase& st : astCases) {
        QLocale::setDefault(QLocale(st.eLanguage, st.eCountry));
        const QString clShown = clFloatToString(st.fValue, st.iDecimals);
        EXPECT_EQ(clShown, QString::fromLatin1(st.pcShown));
        EXPECT_FLOAT_EQ(fDisplayStringToFloat(clShown), st.fValue) << st.pcShown;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_FLOAT_EQ(fDisplayStringToFloat(QStringLiteral("1,")), 1.0f); // typed up to the point
    EXPECT_FLOAT_EQ(fDisplayStringToFloat(QStringLiteral("abc")), 0.0f);
    QLocale::setDefault(clPrevious);
}

TEST(GuiHelpersFiles, SplashScreenFileBesideTheProgram)
{
    const QString clPath = clGetSplashScreenFile();
    EXPECT_EQ(clPath, QCoreApplication::applicationDirPath() + QStringLiteral("/splashscreen.png"));
    // A file left by an interrupted run would make the first existence check fail. The test needs
    // write access to the program's own folder.
    QFile::remove(clPath);
    EXPECT_FALSE(bSplashScreenFileExists());
    QFile clFile(clPath);
    ASSERT_TRUE(clFile.open(QIODevice::WriteOnly));
    // The file stays empty, so the check can depend on its existence but not on its being a
    // readable picture.
    clFile.close();
    EXPECT_TRUE(bSplashScreenFileExists());
    QFile::remove(clPath);
}

// A model whose two answers are plain public flags. A test can change them after installing the
// model and so see that the helpers ask it again on each query.
class CFakeModel : public IModelStatus {
public:
    bool bHaveAcceptableGps() const override { return m_bGps; }
    bool bHaveBoomControl() const override { return m_bBoom; }
    bool m_bGps = false;
    bool m_bBoom = false;
};

TEST(GuiHelpersModel, QueriesAskTheInstalledModel)
{
    EXPECT_TRUE(bGpsUnacceptable()); // no model: no fix is acceptable
    EXPECT_FALSE(bHaveBoomControl());
    CFakeModel clModel;
    // The helpers keep a pointer to this local object, and the flags set further down take effect
    // through it.
    vSetModelStatus(&clModel);
    EXPECT_TRUE(bGpsUnacceptable());
    clModel.m_bGps = true;
    clModel.m_bBoom = true;
    EXPECT_FALSE(bGpsUnacceptable());
    EXPECT_TRUE(bHaveBoomControl());
    // Uninstalling comes before clModel goes out of scope. Otherwise the helpers would be left
    // with a pointer to a destroyed object.
    vSetModelStatus(nullptr);
    EXPECT_TRUE(bGpsUnacceptable());
}

// The sheet's resource path contains the variant's name, so the type alone selects the sheet. The
// first half takes a type without a sheet, the second compares the application's sheet with the
// resource for each real variant.
TEST(GuiHelpersStyle, VariantSheetIsSetAndAMissingOneLeavesQtsLook)
{
    QApplication* pclApp = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(pclApp, nullptr);
    // Starting from an empty sheet makes the later isEmpty() check show that the failed call set
    // nothing.
    pclApp->setStyleSheet(QString());

    vSetScreenType(static_cast<EScreenType>(9)); // ":/styles/Unk/sowvan" does not exist
    testing::internal::CaptureStderr();
    EXPECT_FALSE(bSetApplicationStyleSheet(*pclApp));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("$PVLT,DBG,No style sheet :/styles/Unk/sowvan"),
              std::string::npos);
    EXPECT_TRUE(pclApp->styleSheet().isEmpty());

    for (EScreenType eType : {QVga, HSVga, Vga, SVga, Custom}) {
        vSetScreenType(eType);
        QFile clSheet(clGetStyleSheetResource());
        ASSERT_TRUE(clSheet.open(QIODevice::ReadOnly)) << clGetStyleSheetResource().toStdString();
        EXPECT_TRUE(bSetApplicationStyleSheet(*pclApp));
        // The expected text is decoded as Latin-1, so a loader that decoded the bytes differently
        // would fail here as soon as a sheet held a character beyond ASCII.
        EXPECT_EQ(pclApp->styleSheet(), QString::fromLatin1(clSheet.readAll()));
    }
    vSetScreenType(QVga);
    // The application object outlives the test, and its sheet would restyle widgets created by
    // later tests.
    pclApp->setStyleSheet(QString());
}

} // namespace
