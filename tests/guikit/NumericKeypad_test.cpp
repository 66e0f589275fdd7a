// The numeric keypad and the numeric entry page: typing within the allowed
// digits, the range test, the unit factors, the order of the signals, the
// language's decimal point; pictures at every screen variant.
#define QTEST_QPA_MOUSE_HANDLING
#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/NumericEntryWidget.h"
#include "guikit/NumericKeypadWidget.h"
#include "guikit/OrvanePushButton.h"

#include "BoardRoot.h"
#include "ControlPictures.h"
#include "KitTestApp.h"
#include "SignalRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace {

using TestSupport::CSignalRecorder;

// Feet per metre. A stored value is multiplied by it for display and a typed one divided by it:
// 3.048 shows as 10.0, and typing 10 stores 3.048.
constexpr double D_FEET = 3.280839895;

// Presses keys as a finger would: digits, "." or "," for the point, "C".
void vType(CNumericKeypadWidget& rclKeypad, const char* pcKeys)
{
    for (const char* pc = pcKeys; *pc != '\0'; ++pc) {
        // Right for '0' to '9' only: '.' would give -2 and 'C' 19, so the branches below replace
        // the result for those characters.
        int iId = *pc - '0';
        if (*pc == 'C')
            iId = CNumericKeypadWidget::I_KEY_CLEAR;
        else if (*pc == '.' || *pc == ',')
            iId = CNumericKeypadWidget::I_KEY_POINT;
        // A real click runs the same press and release path as a finger. pclGetButton gives null
        // for ids without a key, so pcKeys may hold only digits, C, point and comma.
        QTest::mouseClick(rclKeypad.pclGetButton(iId), Qt::LeftButton);
    }
}

class CKeypadTest : public testing::Test {
protected:
    // Set before each test of this fixture, so that widget sizes do not depend on the screen
    // variant an earlier test left behind.
    void SetUp() override { GuiHelpers::vSetScreenType(GuiHelpers::QVga); }
    // A shown entry page; the keypad has just armed a new entry.
    void vShow(CNumericEntryWidget& rclEntry)
    {
        rclEntry.show();
        // A failed ASSERT leaves this helper only; the calling test carries on with an unexposed
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rclEntry));
    }
    static QString clDetail(const CNumericEntryWidget& rclEntry)
    {
        // The label holds rich text, so one string comparison covers the colour, the number and
        // the unit together.
        return rclEntry.pclGetDetailDisplay()->pclGetLabel(1)->text();
    }

    // As a fixture member it is built before SetUp and outlives the widgets that are local to a
    // test body.
    KitTest::CRecordingPlayer m_clPlayer;
};

TEST_F(CKeypadTest, ShownValueAndDigitCounts)
{
    // The arguments are value, minimum, maximum, decimals, metric factor, other factor and the
    // metric flag. With the flag set the display factor is the metric 1.0, yet the digit limit
    // also has to leave room for the maximum in feet.
    const CNumericKeypadWidget clKeypad(12.5f, 0, 100, 1, 1.0, D_FEET, true);
    EXPECT_EQ(clKeypad.clGetDisplayText(), QStringLiteral("12.5"));
    EXPECT_EQ(clKeypad.iGetWholeDigits(), 2);
    EXPECT_EQ(clKeypad.iGetLargestWholeDigits(), 3); // from 328.08 ft
    EXPECT_DOUBLE_EQ(clKeypad.dGetDisplayFactor(), 1.0);

    struct SDigits {
        float fMax;
        int iLargest;
    };
    // Both factors are 1.0 here, so the maximum alone decides. The rows sit on the digit
    // boundaries: 999.9 still needs three whole digits and 1000 needs four, 1 needs one and 0.5
    // none.
    for (const SDigits& st : std::vector<SDigits>{{1000, 4}, {999.9f, 3}, {10000, 5}, {0.5f, 0}, {1, 1}}) {
        const CNumericKeypadWidget clOther(0, 0, st.fMax, 1, 1.0, 1.0, true);
        EXPECT_EQ(clOther.iGetLargestWholeDigits(), st.iLargest) << st.fMax;
    }
}

TEST_F(CKeypadTest, TypingAfterAShow)
{
    struct SCase {
        const char* pcWhat;
        float fMax;
        int iDecimals;
        double dOther; // the other unit system's factor
        bool bMetric;
        float fInitial;
        const char* pcKeys;
        // The text is in the displayed unit, while fValue and afAnnounced are in the stored one;
        // the feet row shows "10" for 3.048.
        const char* pcText;
        float fValue;
        // The values of NumericValueChanged in order. A key that is refused, leaves the value
        // unchanged or takes it out of range adds no entry.
        std::vector<float> afAnnounced;
    };
    // Two rows traced: "1234" announces 1 and 12, then stores 123 without announcing it because it
    // exceeds 100, and the 4 is refused as a fourth whole digit. "5.25" with maximum 0.5 loses the
    // 5, since no whole digit is allowed; the point gives a leading 0, and 2 and 5 make 0.2 and
    // 0.25.
    const std::vector<SCase> astCases = {
        {"a new entry replaces the shown value", 100, 1, D_FEET, true, 12.5f, "7", "7", 7, {7}},
        {"a leading 0 is replaced", 100, 1, D_FEET, true, 12.5f, "05", "5", 5, {0, 5}},
        {"three whole digits at most", 100, 1, D_FEET, true, 12.5f, "1234", "123", 123, {1, 12}},
        {"one decimal at most", 100, 1, D_FEET, true, 12.5f, "1.25", "1.2", 1.2f, {1, 1.2f}},
        {"a second point is ignored", 100, 1, D_FEET, true, 12.5f, "1..2", "1.2", 1.2f, {1, 1.2f}},
        {"no point without decimals", 100, 0, D_FEET, true, 12, "1.2", "12", 12, {1, 12}},
        {"out of range: stored, not announced", 100, 1, D_FEET, true, 12.5f, "150", "150", 150, {1, 15}},
        {"feet: typed 10 ft is 3.048 m", 100, 1, D_FEET, false, 12.5f, "10", "10", 3.048f, {0.3048f, 3.048f}},
        {"clear gives 0, announced when changed", 100, 1, D_FEET, true, 12.5f, "C", "0", 0, {0}},
        {"clear of 0 announces nothing", 100, 1, D_FEET, true, 0, "C", "0", 0, {}},
        {"a displayed maximum of 1000 takes 1000", 1000, 1, 1.0, true, 0, "1000", "1000", 1000, {1, 10, 100, 1000}},
        {"below 1 only fraction digits", 0.5f, 2, 1.0, true, 0, "5.25", "0.25", 0.25f, {0.2f, 0.25f}},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcWhat);
        CNumericEntryWidget clEntry(st.fInitial, 0, st.fMax, st.iDecimals, 1.0, st.dOther, st.bMetric);
        vShow(clEntry);
        // The spy starts after the show, because a show can announce the value by itself and would
        // add an entry that no key caused.
        QSignalSpy clAnnounced(clEntry.pclGetKeypad(), &CNumericKeypadWidget::NumericValueChanged);
        vType(*clEntry.pclGetKeypad(), st.pcKeys);
        EXPECT_EQ(clEntry.pclGetKeypad()->clGetDisplayText(), QString::fromLatin1(st.pcText));
        EXPECT_FLOAT_EQ(clEntry.pclGetKeypad()->fGetValue(), st.fValue);
        // The sizes must match before the loop, which indexes afAnnounced by the number of
        // recorded signals.
        ASSERT_EQ(clAnnounced.size(), static_cast<int>(st.afAnnounced.size()));
        for (int i = 0; i < clAnnounced.size(); ++i)
            EXPECT_FLOAT_EQ(clAnnounced.at(i).at(0).toFloat(), st.afAnnounced[i]) << i;
    }
}

TEST_F(CKeypadTest, SignalsComeAsValueRangeText)
{
    CNumericEntryWidget clEntry(12.5f, 0, 100, 1, 1.0, D_FEET, true);
    vShow(clEntry);
    // Qt calls slots in the order of their connection. The page's forward therefore emits
    // ValueChanged, and that is recorded, before the recorder's own slot sees the keypad's
    // NumericValueChanged.
    CSignalRecorder clRec(clEntry.pclGetKeypad());
    clRec.vAdd(&clEntry);
    vType(*clEntry.pclGetKeypad(), "5");
    // The entry's forward was connected before the recorder.
    EXPECT_EQ(clRec.clNames(), (QStringList{"ValueChanged(5)", "NumericValueChanged(5)", "InValidRange",
                                            "DisplayValueChanged(5)"}));
}

TEST_F(CKeypadTest, OutOfRangeTurnsTheLineRedUntilAShowRestoresTheValue)
{
    CNumericEntryWidget clEntry(12.5f, 0, 100, 1, 1.0, D_FEET, true);
    clEntry.vSetUnitText(0, QStringLiteral("m"));
    clEntry.vSetUnitText(1, QStringLiteral("ft"));
    vShow(clEntry);
    EXPECT_EQ(clDetail(clEntry), QStringLiteral("<font color=\"black\">12.5 m</font>"));
    CSignalRecorder clRec(clEntry.pclGetKeypad());
    vType(*clEntry.pclGetKeypad(), "150");
    // Only the last key's signals count: 1 and 15 were in range and left their own records before.
    // The signal carries the two limits, not the refused value.
    EXPECT_EQ(clRec.clNames().mid(clRec.clNames().size() - 2),
              (QStringList{"OutOfValidRange(0,100)", "DisplayValueChanged(150)"}));
    EXPECT_EQ(clDetail(clEntry), QStringLiteral("<font color=\"red\">150 m</font>"));

    QSignalSpy clValues(&clEntry, &CNumericEntryWidget::ValueChanged);
    clEntry.hide();
    clEntry.show();
    // The show drops the typed 150 and returns to 15, the last value that was in range. It is
    // written with the set number of decimals, whereas typed text appears as it was typed.
    EXPECT_EQ(clEntry.pclGetKeypad()->clGetDisplayText(), QStringLiteral("15.0"));
    EXPECT_FLOAT_EQ(clEntry.pclGetKeypad()->fGetValue(), 15.0f);
    ASSERT_EQ(clValues.count(), 1); // the show announces the restored value again
    EXPECT_FLOAT_EQ(clValues.at(0).at(0).toFloat(), 15.0f);
    EXPECT_EQ(clDetail(clEntry), QStringLiteral("<font color=\"black\">15.0 m</font>"));

    // Typing back into range turns it black as well.
    vType(*clEntry.pclGetKeypad(), "150C9");
    // C puts 0 in place of the 150 and the 9 then replaces that 0. No decimal is added while
    // typing, hence "9" and not "9.0".
    EXPECT_EQ(clDetail(clEntry), QStringLiteral("<font color=\"black\">9 m</font>"));
}

TEST_F(CKeypadTest, SetValueClampsAndARangeSetterFollows)
{
    CNumericEntryWidget clEntry(12.5f, 0, 100, 1, 1.0, D_FEET, true);
    QSignalSpy clValues(&clEntry, &CNumericEntryWidget::ValueChanged);
    // 250 is clamped to 100 and announced. The new maximum of 50 then lies below that value, pulls
    // it down and announces again, through the page's signal although it was set on the keypad.
    clEntry.vSetValue(250);
    clEntry.pclGetKeypad()->vSetMaximum(50);
    ASSERT_EQ(clValues.count(), 2);
    EXPECT_FLOAT_EQ(clValues.at(0).at(0).toFloat(), 100.0f);
    EXPECT_FLOAT_EQ(clValues.at(1).at(0).toFloat(), 50.0f);
    clEntry.vSetValue(20);
    clEntry.vSetMinimum(30);
    EXPECT_FLOAT_EQ(clEntry.pclGetKeypad()->fGetValue(), 30.0f);
    // The third signal is for 20 and the fourth for the minimum of 30 lifting it. A range setter
    // announces only when it moves the value; vSetValue announces regardless.
    EXPECT_EQ(clValues.count(), 4);
    clEntry.vSetMinimum(10); // below the value: the value stays
    clEntry.vSetValue(30);   // announced also when unchanged
    EXPECT_EQ(clValues.count(), 5);
}

TEST_F(CKeypadTest, UnitSystemAndUnitTexts)
{
    CNumericEntryWidget clEntry(3.048f, 0, 100, 1, 1.0, D_FEET, true);
    clEntry.vSetUnitText(0, QStringLiteral("m"));
    clEntry.vSetUnitText(1, QStringLiteral("ft"));
    // Only the text is rounded to one decimal; the stored 3.048 keeps its digits, which is why the
    // switch to feet below gives exactly 10.0.
    EXPECT_EQ(clDetail(clEntry), QStringLiteral("<font color=\"black\">3.0 m</font>"));
    QSignalSpy clValues(&clEntry, &CNumericEntryWidget::ValueChanged);
    clEntry.vSetUseMetric(false);
    EXPECT_EQ(clDetail(clEntry), QStringLiteral("<font color=\"black\">10.0 ft</font>"));
    EXPECT_EQ(clValues.count(), 0); // the stored value stays in metres
    EXPECT_FLOAT_EQ(clEntry.pclGetKeypad()->fGetValue(), 3.048f);
    // The marker proves that the next setter rewrites the line at once. Text 2 belongs to neither
    // unit in use, so the line comes back with ft.
    clEntry.pclGetDetailDisplay()->pclGetLabel(1)->setText(QStringLiteral("marker"));
    clEntry.vSetUnitText(2, QStringLiteral("yd"));
    EXPECT_EQ(clDetail(clEntry), QStringLiteral("<font color=\"black\">10.0 ft</font>"));
}

TEST_F(CKeypadTest, KeysAndTheirGrid)
{
    CNumericKeypadWidget clKeypad(0, 0, 10, 1, 1.0, 1.0, true);
    EXPECT_EQ(CNumericKeypadWidget::clGetButtonText(7), QStringLiteral("7"));
    EXPECT_EQ(CNumericKeypadWidget::clGetButtonText(10), QStringLiteral("C"));
    EXPECT_EQ(CNumericKeypadWidget::clGetButtonText(11), QStringLiteral("."));
    // Ids run from 0 to 11. Outside that range the text is empty and the button null, on both
    // sides for the text.
    EXPECT_TRUE(CNumericKeypadWidget::clGetButtonText(12).isEmpty());
    EXPECT_TRUE(CNumericKeypadWidget::clGetButtonText(-1).isEmpty());
    EXPECT_EQ(clKeypad.pclGetButton(12), nullptr);
    clKeypad.resize(300, 400);
    clKeypad.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clKeypad));
    // Centres are read only after the window is exposed, when the layout has placed the keys. y
    // grows downwards, so 7 lies above 4, and 0 lies below 1 between C and the point.
    auto clAt = [&](int iId) { return clKeypad.pclGetButton(iId)->geometry().center(); };
    EXPECT_LT(clAt(7).x(), clAt(8).x());
    EXPECT_LT(clAt(7).y(), clAt(4).y());
    EXPECT_LT(clAt(1).y(), clAt(0).y());
    EXPECT_EQ(clAt(10).x(), clAt(1).x());
    EXPECT_EQ(clAt(11).x(), clAt(3).x());
    EXPECT_EQ(clAt(0).x(), clAt(8).x());
}

TEST_F(CKeypadTest, GermanPointTypesAndReadsAsAComma)
{
    // A default-constructed QLocale copies the current default, so it has to be taken before the
    // German one is set.
    const QLocale clPrevious;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        CNumericEntryWidget clEntry(0, 0, 100, 1, 1.0, D_FEET, true);
        CNumericKeypadWidget* pclKeypad = clEntry.pclGetKeypad();
        EXPECT_EQ(pclKeypad->pclGetButton(11)->text(), QStringLiteral(","));
        vShow(clEntry);
        QSignalSpy clValues(&clEntry, &CNumericEntryWidget::ValueChanged);
        vType(*pclKeypad, "1,5");
        EXPECT_EQ(pclKeypad->clGetDisplayText(), QStringLiteral("1,5"));
        // Two signals for three keys: 1 and 1.5. The comma changes the text but not the value.
        ASSERT_EQ(clValues.count(), 2);
        EXPECT_FLOAT_EQ(clValues.at(1).at(0).toFloat(), 1.5f);
        EXPECT_FLOAT_EQ(pclKeypad->fGetValue(), 1.5f);
        // A language change re-captions the keys.
        QLocale::setDefault(clPrevious);
        // QLocale::setDefault tells no widget about the change, so the event is sent by hand.
        // sendEvent delivers it before returning and takes no ownership, which allows an event on
        // the stack.
        QEvent clChange(QEvent::LanguageChange);
        QCoreApplication::sendEvent(pclKeypad, &clChange);
        EXPECT_EQ(pclKeypad->pclGetButton(11)->text(), QStringLiteral("."));
    }
    QLocale::setDefault(clPrevious);
}

class CKeypadPictures : public testing::TestWithParam<KitTest::SVariant> {
protected:
    TestSupport::CBoardRoot m_clRoot;
    KitTest::CRecordingPlayer m_clPlayer;
};

TEST_P(CKeypadPictures, KeypadLeftDetailRight)
{
    ASSERT_TRUE(ImageCache::bInitCacheDirectory());
    // The variant has to be set before the page and its icon are built, since the sizes are
    // computed from it at that moment.
    KitTest::vUseVariant(GetParam());
    CNumericEntryWidget clEntry(12.5f, 0, 100, 1, 1.0, D_FEET, true);
    clEntry.vSetTitle(QStringLiteral("Swath width"));
    clEntry.vSetUnitText(0, QStringLiteral("m"));
    clEntry.vSetIcon(QIcon(ImageCache::clGetPixmap(":/images/msg_information.svg", GuiHelpers::clGetScaledSize(17))));
    const QImage clImage = KitTest::clDrawControl(clEntry, QStringLiteral("numeric_entry"));
    EXPECT_EQ(clImage.size(), GuiHelpers::clGetScaledSize(0));
    CNumericKeypadWidget* pclKeypad = clEntry.pclGetKeypad();
    // Both rectangles are mapped into the page's coordinates, so they can be compared with each
    // other and used as pixel positions in the picture.
    const QRect clSeven = KitTest::clRectIn(pclKeypad->pclGetButton(7), &clEntry);
    const QRect clPoint = KitTest::clRectIn(pclKeypad->pclGetButton(11), &clEntry);
    const QRect clIcon = KitTest::clRectIn(clEntry.pclGetDetailDisplay()->pclGetButton(), &clEntry);
    // The point key is in the rightmost key column, so an icon beyond its right edge lies beside
    // the whole keypad.
    EXPECT_GT(clIcon.left(), clPoint.right());
    // QRect::right() is the last column inside the key, hence the extra -1. On a 320 wide screen
    // the gap is 320 / 160 = 2: a key ending at column 69 has its neighbour at 72.
    EXPECT_EQ(pclKeypad->pclGetButton(8)->x() - pclKeypad->pclGetButton(7)->geometry().right() - 1,
              GuiHelpers::iGetScreenWidth() / 160);
    // The keys have the sheet's button colour near their left edge.
    EXPECT_EQ(clImage.pixelColor(clSeven.left() + GuiHelpers::iScaled(3), clSeven.center().y()).rgb() & 0xffffff,
              0x9999ffu);
    // The mask drops the alpha byte that rgb() carries. The bottom left corner must show plain
    // white background.
    EXPECT_EQ(clImage.pixelColor(0, clImage.height() - 1).rgb() & 0xffffff, 0xffffffu);
}

INSTANTIATE_TEST_SUITE_P(Variants, CKeypadPictures, testing::ValuesIn(KitTest::astVariants()),
                         KitTest::strVariantName);

} // namespace
