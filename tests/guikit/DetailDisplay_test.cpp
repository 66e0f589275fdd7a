// The detail display (colour tags, error state, lines by number, the icon
// button's release with the id), the id labels beside one, and the id radio
// button; pictures at every screen variant.
#define QTEST_QPA_MOUSE_HANDLING
#include "guikit/CustomLabel.h"
#include "guikit/CustomLabelDisplayWidget.h"
#include "guikit/CustomRadioButton.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/OrvanePushButton.h"

#include "BoardRoot.h"
#include "ControlPictures.h"
#include "KitTestApp.h"
#include "SignalRecorder.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

using TestSupport::CSignalRecorder;

// These are the tags the display puts round a text; arg() fills in the text to give the exact
// string expected in a label.
const QString CL_BLACK = QStringLiteral("<font color=\"black\">%1</font>");
const QString CL_RED = QStringLiteral("<font color=\"red\">%1</font>");

class CDetailDisplay : public testing::Test {
protected:
    void SetUp() override { GuiHelpers::vSetScreenType(GuiHelpers::QVga); }
    // Both helpers return the label's raw text, tags included, so a comparison checks the colour
    // along with the words.
    QString clTitle() const { return m_clDisplay.pclGetLabel(0)->text(); }
    QString clDetail() const { return m_clDisplay.pclGetLabel(1)->text(); }

    KitTest::CRecordingPlayer m_clPlayer;
    CDetailDisplayWidget m_clDisplay{0};
};

TEST_F(CDetailDisplay, TextsAreWrappedInTheColourOfTheErrorState)
{
    m_clDisplay.vSetText(0, QStringLiteral("Width"));
    // Spelled out in full instead of through CL_BLACK, so that the constant itself is checked
    // once.
    EXPECT_EQ(clTitle(), QStringLiteral("<font color=\"black\">Width</font>"));
    m_clDisplay.vSetText(5, QStringLiteral("12.5 m")); // any line but 0 is the detail line
    EXPECT_EQ(clDetail(), CL_BLACK.arg("12.5 m"));
    // The display keeps the detail text without tags, which is what lets it write the line again
    // in another colour.
    EXPECT_EQ(m_clDisplay.clGetDetailText(), QStringLiteral("12.5 m"));

    m_clDisplay.vSetErrorState(true);
    m_clDisplay.vSetText(0, QStringLiteral("Width"));
    EXPECT_EQ(clTitle(), CL_RED.arg("Width"));
    // Negative numbers address the detail line as well when writing, although pclGetLabel(-1)
    // finds no label.
    m_clDisplay.vSetText(-1, QStringLiteral("150 m"));
    EXPECT_EQ(clDetail(), CL_RED.arg("150 m"));
}

TEST_F(CDetailDisplay, ErrorStateRewritesTheDetailLineOncePerChange)
{
    m_clDisplay.vSetText(1, QStringLiteral("7"));
    m_clDisplay.vSetText(0, QStringLiteral("Title")); // written after the detail line
    m_clDisplay.vSetErrorState(true);
    // Only the detail line is rewritten, and from its own text: had the display used whatever was
    // written last, "Title" would stand here.
    EXPECT_EQ(clDetail(), CL_RED.arg("7"));
    EXPECT_EQ(clTitle(), CL_BLACK.arg("Title")); // keeps its colour until written again
    // The marker is put straight into the label, bypassing the display. It survives only if
    // setting the same state again writes nothing.
    m_clDisplay.pclGetLabel(1)->setText(QStringLiteral("marker"));
    m_clDisplay.vSetErrorState(true);
    EXPECT_EQ(clDetail(), QStringLiteral("marker"));
    m_clDisplay.vSetErrorState(false);
    // A real change writes the kept text "7" again, so the marker disappears.
    EXPECT_EQ(clDetail(), CL_BLACK.arg("7"));
}

TEST_F(CDetailDisplay, ErrorStateBeforeAnyDetailTextWritesOnlyTheTags)
{
    EXPECT_TRUE(clDetail().isEmpty());
    m_clDisplay.vSetErrorState(true);
    // With no detail text the tags enclose nothing. The label looks empty but its text() no longer
    // is, so isEmpty() on the label cannot tell whether a detail text was set.
    EXPECT_EQ(clDetail(), QStringLiteral("<font color=\"red\"></font>"));
}

TEST_F(CDetailDisplay, LinesByNumber)
{
    // Looking up a label is strict, with null for any number tried here but 0 and 1, while writing
    // and hiding take other numbers as the detail line.
    EXPECT_EQ(m_clDisplay.pclGetLabel(2), nullptr);
    EXPECT_EQ(m_clDisplay.pclGetLabel(-1), nullptr);
    ASSERT_NE(m_clDisplay.pclGetLabel(1), nullptr);
    EXPECT_NE(m_clDisplay.pclGetLabel(0), m_clDisplay.pclGetLabel(1));
    EXPECT_TRUE(m_clDisplay.pclGetLabel(0)->wordWrap());
    EXPECT_FALSE(m_clDisplay.pclGetLabel(1)->wordWrap());
    m_clDisplay.show();
    m_clDisplay.vSetLabelHidden(0, true);
    m_clDisplay.vSetLabelHidden(7, true);
    EXPECT_TRUE(m_clDisplay.pclGetLabel(0)->isHidden());
    EXPECT_TRUE(m_clDisplay.pclGetLabel(1)->isHidden());
    m_clDisplay.vSetLabelHidden(1, false);
    EXPECT_FALSE(m_clDisplay.pclGetLabel(1)->isHidden());
    EXPECT_EQ(m_clDisplay.pclGetButton()->focusPolicy(), Qt::NoFocus);
}

TEST(DetailDisplayButton, ReleaseOfTheIconButtonCarriesTheDisplaysId)
{
    KitTest::CRecordingPlayer clPlayer;
    CDetailDisplayWidget clDisplay(3);
    clDisplay.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clDisplay));
    CSignalRecorder clRec(&clDisplay);
    // Without a position, QTest clicks the middle of the widget.
    QTest::mouseClick(clDisplay.pclGetButton(), Qt::LeftButton);
    // One click sends two signals, first the one with the display's id and then the one without an
    // argument, so a receiver connected to both is called twice.
    EXPECT_EQ(clRec.clNames(), (QStringList{"ButtonReleased(3)", "ButtonReleased"}));
    EXPECT_EQ(clDisplay.pclGetButton()->iGetId(), 3);
}

TEST(CustomLabels, LabelTextReachesEveryLabelOfTheId)
{
    GuiHelpers::vSetScreenType(GuiHelpers::QVga);
    // The labels are made without a parent and handed to the widget, which then owns and deletes
    // them; the test must not.
    CCustomLabel* pclA = new CCustomLabel(1, QStringLiteral("a"));
    CCustomLabel* pclB = new CCustomLabel(2);
    CCustomLabel* pclC = new CCustomLabel(1, QStringLiteral("c"));
    CCustomLabelDisplayWidget clWidget({pclA, pclB, pclC});
    EXPECT_EQ(pclA->parent(), &clWidget); // the layout made them children
    // Ids need not be unique: labels a and c share 1 and both change, while the one with id 2
    // stays empty.
    clWidget.vSetLabelText(1, QStringLiteral("both"));
    EXPECT_EQ(pclA->text(), QStringLiteral("both"));
    EXPECT_EQ(pclC->text(), QStringLiteral("both"));
    EXPECT_TRUE(pclB->text().isEmpty());
    // An id that no label has is ignored and leaves every text as it was.
    clWidget.vSetLabelText(9, QStringLiteral("none"));
    for (CCustomLabel* pcl : {pclA, pclB, pclC})
        EXPECT_NE(pcl->text(), QStringLiteral("none"));

    clWidget.vSetTitle(QStringLiteral("GPS"));
    clWidget.vSetDetailText(QStringLiteral("fix"));
    EXPECT_EQ(clWidget.pclGetDetailDisplay()->pclGetLabel(0)->text(), CL_BLACK.arg("GPS"));
    EXPECT_EQ(clWidget.pclGetDetailDisplay()->pclGetLabel(1)->text(), CL_BLACK.arg("fix"));
    clWidget.vSetIcon(QIcon(ImageCache::clGetPixmap(":/images/okay.svg", QSize(66, 66))));
    // The button's icon size follows the picture: a 66 by 66 pixmap is shown at 66 by 66 and not
    // at a default size.
    EXPECT_EQ(clWidget.pclGetDetailDisplay()->pclGetButton()->iconSize(), QSize(66, 66));

    QSignalSpy clSpy(&clWidget, &CCustomLabelDisplayWidget::IconReleased);
    // Emitting the button's signal directly tests the forwarding alone, so the widget need not be
    // shown or clicked.
    emit clWidget.pclGetDetailDisplay()->pclGetButton()->released();
    EXPECT_EQ(clSpy.count(), 1);
}

TEST(CustomRadioButtons, EveryReleaseCarriesTheId)
{
    QWidget clWindow;
    CCustomRadioButton* pclButton = new CCustomRadioButton(7, QStringLiteral("Seven"), &clWindow);
    pclButton->resize(120, 30);
    clWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clWindow));
    CSignalRecorder clRec(pclButton);
    QTest::mouseClick(pclButton, Qt::LeftButton, Qt::NoModifier, QPoint(10, 15));
    EXPECT_TRUE(pclButton->isChecked());
    // The button is already checked, so this click does not change its state. A signal tied to
    // toggling would come once only, but the release with the id comes each time.
    QTest::mouseClick(pclButton, Qt::LeftButton, Qt::NoModifier, QPoint(10, 15));
    EXPECT_EQ(clRec.clNames(QStringList{"ButtonReleased"}), (QStringList{"ButtonReleased(7)", "ButtonReleased(7)"}));
    EXPECT_EQ(pclButton->iGetId(), 7);
    EXPECT_EQ(pclButton->focusPolicy(), Qt::NoFocus);
}

class CDetailDisplayPictures : public testing::TestWithParam<KitTest::SVariant> {
protected:
    TestSupport::CBoardRoot m_clRoot;
    KitTest::CRecordingPlayer m_clPlayer;
};

TEST_P(CDetailDisplayPictures, IconBetweenTitleAndDetail)
{
    // The cache directory has to exist before the pixmap for the icon is requested below.
    ASSERT_TRUE(ImageCache::bInitCacheDirectory());
    // The variant is set before the widget is built, since the icon size further down is scaled
    // from it.
    KitTest::vUseVariant(GetParam());
    CCustomLabelDisplayWidget clWidget({new CCustomLabel(0, QStringLiteral("Satellites: 9")),
                                        new CCustomLabel(1, QStringLiteral("HDOP: 0.8"))});
    clWidget.vSetTitle(QStringLiteral("GPS status"));
    clWidget.vSetDetailText(QStringLiteral("RTK fix"));
    clWidget.vSetIcon(QIcon(ImageCache::clGetPixmap(":/images/msg_information.svg", GuiHelpers::clGetScaledSize(17))));
    const QImage clImage = KitTest::clDrawControl(clWidget, QStringLiteral("detail_display"));
    // The picture has as many pixels as the widget is large, so the widget rectangles below can
    // serve directly as pixel positions.
    EXPECT_EQ(clImage.size(), GuiHelpers::clGetScaledSize(0));

    CDetailDisplayWidget* pclDisplay = clWidget.pclGetDetailDisplay();
    const QRect clButton = KitTest::clRectIn(pclDisplay->pclGetButton(), &clWidget);
    const QRect clTitle = KitTest::clRectIn(pclDisplay->pclGetLabel(0), &clWidget);
    const QRect clDetail = KitTest::clRectIn(pclDisplay->pclGetLabel(1), &clWidget);
    // bottom() is the last row inside a rectangle, top + height - 1, so a title in rows 0 to 19
    // has bottom 19. The title thus ends no lower than the button's first row.
    EXPECT_LE(clTitle.bottom(), clButton.top());
    EXPECT_GE(clDetail.top(), clButton.bottom());
    EXPECT_GE(clButton.width(), GuiHelpers::clGetScaledSize(17).width());
    // The information icon is blue left of its white glyph; the labels lie right of the display.
    const QColor clIcon = clImage.pixelColor(clButton.center() - QPoint(clButton.width() / 4, 0));
    // The probe lies a quarter of the button's width left of its centre, 25 pixels for a width of
    // 100, to hit the background beside the glyph. On failure the colour found is printed.
    EXPECT_GT(clIcon.blue(), clIcon.red()) << clIcon.name().toStdString();
    const QList<CCustomLabel*> aclLabels = clWidget.findChildren<CCustomLabel*>();
    // A fatal check, because the next line reads the first entry and must not run on an empty
    // list.
    ASSERT_EQ(aclLabels.size(), 2);
    EXPECT_GT(KitTest::clRectIn(aclLabels[0], &clWidget).left(), clButton.right());
}

// Runs the test once per variant and ends its name with the variant's, such as QVga, so a single
// one can be picked with a gtest filter.
INSTANTIATE_TEST_SUITE_P(Variants, CDetailDisplayPictures, testing::ValuesIn(KitTest::astVariants()),
                         KitTest::strVariantName);

} // namespace
