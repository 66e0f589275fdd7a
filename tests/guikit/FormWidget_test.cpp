// The form widget: parts that exist only with content, the button grid and
// the signals forwarded with the form as sender.
#define QTEST_QPA_MOUSE_HANDLING
#include "guikit/FormWidget.h"

#include "guikit/GuiHelpers.h"
#include "guikit/IdPushButton.h"

#include "KitTestApp.h"
#include "SignalRecorder.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

class CForm : public testing::Test {
protected:
    void SetUp() override { GuiHelpers::vSetScreenType(GuiHelpers::QVga); }

    // Layouts are QObjects in the form's tree, so findChild() reaches them without access to
    // private members. It returns null when there is no such layout.
    QGridLayout* pclGrid() const { return m_clForm.findChild<QGridLayout*>(); }
    QHBoxLayout* pclContent() const { return m_clForm.findChild<QHBoxLayout*>(); }
    // Where button k stands in the grid (row, column), or (-1, -1).
    QPoint clCell(int k) const
    {
        QGridLayout* pclLayout = pclGrid();
        // indexOf() gives -1 for a button that is not in the grid. The position is then not asked
        // for and the preset (-1, -1) is returned.
        const int iIndex = pclLayout != nullptr ? pclLayout->indexOf(m_clForm.pclGetButton(k)) : -1;
        int iRow = -1, iColumn = -1, iRowSpan = 0, iColumnSpan = 0;
        if (iIndex >= 0)
            pclLayout->getItemPosition(iIndex, &iRow, &iColumn, &iRowSpan, &iColumnSpan);
        return QPoint(iRow, iColumn);
    }
    // The main layout holds the spacer and the grid only while there are buttons.
    bool bGridInMainLayout() const
    {
        const QVBoxLayout* pclMain = qobject_cast<QVBoxLayout*>(m_clForm.layout());
        for (int i = 0; i < pclMain->count(); ++i) {
            // layout() is null for an item that holds a widget or a spacer. With no grid in the
            // form, null equals null here, so the line below checks the grid again and returns
            // false instead of reporting a match.
            if (pclMain->itemAt(i)->layout() == pclGrid())
                return pclGrid() != nullptr;
        }
        return false;
    }
    // Every item that is not the text label counts as a picture, so the result is meaningful only
    // while the form has a text.
    QStringList clContentOrder() const
    {
        QStringList acl;
        for (int i = 0; i < pclContent()->count(); ++i) {
            const QLabel* pcl = qobject_cast<QLabel*>(pclContent()->itemAt(i)->widget());
            acl.append(pcl == m_clForm.pclGetTextLabel() ? QStringLiteral("text") : QStringLiteral("picture"));
        }
        return acl;
    }

    CFormWidget m_clForm;
};

// A single colour throughout means that any pixel tells which picture a label shows.
QPixmap clPicture(const QColor& clColour)
{
    QPixmap clPixmap(8, 8);
    clPixmap.fill(clColour);
    return clPixmap;
}

TEST_F(CForm, StartsEmptyWithItsSizeLimits)
{
    EXPECT_EQ(m_clForm.minimumSize(), QSize(160, 120));
    EXPECT_EQ(m_clForm.maximumSize(), QSize(320, 240));
    EXPECT_EQ(m_clForm.layout()->contentsMargins(), QMargins(20, 20, 20, 20));
    // An empty form has no labels at all, not merely hidden ones.
    EXPECT_TRUE(m_clForm.findChildren<QLabel*>().isEmpty());
    EXPECT_FALSE(bGridInMainLayout());
    EXPECT_EQ(m_clForm.clGetTitle(), QString());
    EXPECT_EQ(m_clForm.pclGetPixmap(true), nullptr);
}

TEST_F(CForm, GridShapes)
{
    // Buttons fill the grid row by row: button k stands in row k / columns and column k % columns.
    // From 2x2 to 1x3, button 2 moves from (1, 0) to (0, 2) and button 3 is deleted.
    const struct {
        int iRows1, iColumns1, iRows2, iColumns2;
        std::vector<QPoint> aclCells; // of the buttons left, in list order
    } astCases[] = {
        {1, 2, 1, 1, {{0, 0}}},
        {2, 2, 1, 3, {{0, 0}, {0, 1}, {0, 2}}},
        {1, 2, 2, 1, {{0, 0}, {1, 0}}},
        {1, 1, 2, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
    };
    for (const auto& st : astCases) {
        SCOPED_TRACE(testing::Message() << st.iRows1 << "x" << st.iColumns1 << " to " << st.iRows2 << "x"
                                        << st.iColumns2);
        // Starts each case without buttons, so that texts and icons from the case before cannot
        // pass for kept ones.
        m_clForm.vSetButtonCount(0, 0);
        m_clForm.vSetButtonCount(st.iRows1, st.iColumns1);
        const int iBefore = st.iRows1 * st.iColumns1;
        // A QPointer becomes null when its button is deleted, so the test can detect the deletion
        // without touching freed memory.
        QList<QPointer<CIdPushButton>> aclBefore;
        for (int k = 0; k < iBefore; ++k) {
            m_clForm.vSetButtonText(k, QString::number(k));
            aclBefore.append(m_clForm.pclGetButton(k));
        }
        m_clForm.vSetButtonIcon(0, QIcon(clPicture(Qt::red)));
        m_clForm.vSetButtonCount(st.iRows2, st.iColumns2);
        // Stops here on a mistake in the table, before the loop indexes the cells.
        ASSERT_EQ(st.aclCells.size(), size_t(st.iRows2 * st.iColumns2));
        for (int k = 0; k < int(st.aclCells.size()); ++k) {
            CIdPushButton* pclButton = m_clForm.pclGetButton(k);
            EXPECT_EQ(clCell(k), st.aclCells[k]) << k;
            EXPECT_EQ(pclButton->iGetId(), k);
            EXPECT_EQ(pclButton->property("fontsize").toString(), QStringLiteral("small"));
            // The minimum and maximum are equal, so the layout cannot stretch a button.
            EXPECT_EQ(pclButton->minimumSize(), QSize(56, 56));
            EXPECT_EQ(pclButton->maximumSize(), QSize(56, 56));
            if (k < iBefore) { // the same button, text and icon kept
                // The pointer itself is compared: the button has to survive the change, not be
                // replaced by a copy with the same text.
                EXPECT_EQ(pclButton, aclBefore[k].data());
                EXPECT_EQ(pclButton->text(), QString::number(k));
            }
        }
        // Each case keeps at least one button, so the icon set on button 0 must still be there.
        EXPECT_FALSE(m_clForm.pclGetButton(0)->icon().isNull());
        // Surplus buttons go from the end of the list, and at once: no event loop runs before this
        // check, so a deferred deletion would not have happened yet.
        for (int k = int(st.aclCells.size()); k < iBefore; ++k)
            EXPECT_TRUE(aclBefore[k].isNull()) << "deleted " << k;
        EXPECT_EQ(pclGrid()->count(), int(st.aclCells.size()));
        EXPECT_TRUE(bGridInMainLayout());
    }
}

TEST_F(CForm, NoButtonsRemoveSpacerAndGrid)
{
    m_clForm.vSetButtonCount(2, 2);
    QPointer<CIdPushButton> clButton = m_clForm.pclGetButton(3);
    const int iMainItems = m_clForm.layout()->count();
    // No rows means no buttons, whatever the number of columns.
    m_clForm.vSetButtonCount(0, 5);
    EXPECT_TRUE(clButton.isNull());
    EXPECT_FALSE(bGridInMainLayout());
    // Two items leave the main layout with the last button: the spacer and the grid.
    EXPECT_EQ(m_clForm.layout()->count(), iMainItems - 2);
    // Repeating the call must not take two more items out of the layout.
    m_clForm.vSetButtonCount(0, 0); // nothing to do
    EXPECT_EQ(m_clForm.layout()->count(), iMainItems - 2);
    m_clForm.vSetButtonCount(1, 1); // both come back
    EXPECT_TRUE(bGridInMainLayout());
    EXPECT_EQ(m_clForm.layout()->count(), iMainItems);
    m_clForm.vSetButtonCount(0, 0);
}

TEST_F(CForm, PicturesStandBesideTheText)
{
    m_clForm.vSetText(QStringLiteral("words"));
    // The second argument picks the side: true puts the picture before the text, false after it.
    m_clForm.vSetPixmap(clPicture(Qt::red), true);
    EXPECT_EQ(clContentOrder(), (QStringList{"picture", "text"}));

    CFormWidget clOther;
    // Here the picture is set before the text exists, yet the text still ends up in front of it,
    // so the order of the calls does not matter.
    clOther.vSetPixmap(clPicture(Qt::blue), false);
    clOther.vSetText(QStringLiteral("words"));
    QHBoxLayout* pclRow = clOther.findChild<QHBoxLayout*>();
    ASSERT_EQ(pclRow->count(), 2);
    EXPECT_EQ(pclRow->itemAt(0)->widget(), clOther.pclGetTextLabel());
    ASSERT_NE(clOther.pclGetPixmap(false), nullptr);
    EXPECT_EQ(clOther.pclGetPixmap(false)->toImage().pixelColor(1, 1), QColor(Qt::blue));

    m_clForm.vSetPixmap(clPicture(Qt::green), false);
    EXPECT_EQ(clContentOrder(), (QStringList{"picture", "text", "picture"}));
    m_clForm.vSetPixmap(QPixmap(), true); // a null picture removes that one only
    EXPECT_EQ(clContentOrder(), (QStringList{"text", "picture"}));
    EXPECT_EQ(m_clForm.pclGetPixmap(true), nullptr);
    m_clForm.vRemovePixmap(false);
    EXPECT_EQ(clContentOrder(), QStringList{"text"});
}

TEST_F(CForm, EmptyTextRemovesTheLabelAndANewOneIsMadeAlike)
{
    m_clForm.vSetTitle(QStringLiteral("Title"));
    m_clForm.vSetText(QStringLiteral("first"));
    QPointer<QLabel> clFirst = m_clForm.pclGetTextLabel();
    m_clForm.vSetText(QString());
    // Setting an empty text deletes the label immediately instead of hiding it, so a pointer from
    // pclGetTextLabel() must not be kept across vSetText().
    EXPECT_TRUE(clFirst.isNull());
    EXPECT_EQ(m_clForm.pclGetTextLabel(), nullptr);
    EXPECT_EQ(m_clForm.clGetText(), QString());

    m_clForm.vSetText(QStringLiteral("second"));
    QLabel* pclText = m_clForm.pclGetTextLabel();
    ASSERT_NE(pclText, nullptr);
    EXPECT_EQ(m_clForm.clGetText(), QStringLiteral("second"));
    // The new label is built from scratch, so its wrapping, alignment and size limits have to be
    // set again; these checks catch one left out.
    EXPECT_TRUE(pclText->wordWrap());
    EXPECT_EQ(pclText->alignment(), Qt::AlignCenter);
    EXPECT_EQ(pclText->maximumSize(), QSize(320, 240));
    EXPECT_EQ(pclText->minimumSize(), QSize(160, 10));

    // The title is the first item of the main layout, and removing the text has not disturbed it.
    const QLabel* pclTitle = qobject_cast<QLabel*>(m_clForm.layout()->itemAt(0)->widget());
    ASSERT_NE(pclTitle, nullptr);
    EXPECT_EQ(pclTitle->text(), QStringLiteral("Title"));
    EXPECT_EQ(pclTitle->property("fontsize").toString(), QStringLiteral("small"));
    m_clForm.vSetTitle(QString());
    EXPECT_EQ(m_clForm.clGetTitle(), QString());
    // Clearing the title deletes its label too, which leaves only the text label.
    EXPECT_EQ(m_clForm.findChildren<QLabel*>().size(), 1);
}

TEST_F(CForm, ResizedOnEveryResize)
{
    QSignalSpy clSpy(&m_clForm, &CFormWidget::Resized);
    m_clForm.vSetText(QStringLiteral("text"));
    m_clForm.show(); // the first layout
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_clForm));
    // How many resizes showing the window causes is not fixed, so the test takes this count as its
    // base and checks only the difference.
    const int iAfterShow = clSpy.count();
    EXPECT_GE(iAfterShow, 1);
    // Both sizes lie between the form's limits of 160x120 and 320x240, so neither is clamped and
    // each call really changes the size.
    m_clForm.resize(200, 150);
    m_clForm.resize(210, 150);
    m_clForm.resize(210, 150); // no change, no resize
    EXPECT_EQ(clSpy.count(), iAfterShow + 2);
}

TEST_F(CForm, ButtonSignalsCarryTheFormAndTheId)
{
    m_clForm.vSetButtonCount(1, 2);
    m_clForm.pclGetButton(1)->setCheckable(true);
    // The new id is set after the button was made, so the signals must read it when they are sent.
    // pclGetButton() still goes by position, which stays 1.
    m_clForm.pclGetButton(1)->vSetId(42); // as a query renumbers its answers
    m_clForm.vSetButtonSpacing(3);
    EXPECT_EQ(pclGrid()->spacing(), 3);
    m_clForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_clForm));

    TestSupport::CSignalRecorder clRec(&m_clForm);
    // The recorder writes the sender only as its type, so a spy is needed to check that the
    // pointer is this very form.
    QSignalSpy clPressed(&m_clForm, &CFormWidget::ButtonPressed);
    CIdPushButton* pclButton = m_clForm.pclGetButton(1);
    QTest::mouseClick(pclButton, Qt::LeftButton, Qt::NoModifier, pclButton->rect().center());
    EXPECT_EQ(clRec.clNames({"ButtonPressed", "ButtonReleased", "ButtonToggleChanged"}),
              (QStringList{"ButtonPressed(CFormWidget*,42)", "ButtonReleased(CFormWidget*,42)",
                           "ButtonToggleChanged(CFormWidget*,42,true)"}));
    ASSERT_EQ(clPressed.count(), 1);
    EXPECT_EQ(clPressed.at(0).at(0).value<CFormWidget*>(), &m_clForm);

    // A cancelled press is not forwarded.
    clRec.vClear();
    QTest::mousePress(pclButton, Qt::LeftButton, Qt::NoModifier, pclButton->rect().center());
    // 60 pixels past the right edge is far enough to cancel the press. For a button 56 wide the
    // pointer is at x = 116.
    QTest::mouseMove(pclButton, QPoint(pclButton->width() + 60, 5));
    QTest::mouseRelease(pclButton, Qt::LeftButton, Qt::NoModifier, QPoint(pclButton->width() + 60, 5));
    // Only the press is forwarded. A receiver of ButtonPressed therefore cannot count on a
    // ButtonReleased to follow, and the cancelled press toggles nothing.
    EXPECT_EQ(clRec.clNames({"ButtonPressed", "ButtonReleased", "ButtonToggleChanged"}),
              QStringList{"ButtonPressed(CFormWidget*,42)"});
}

TEST(FormWidgetDeathTest, NegativeCountsAndBadIndexesStopTheProgram)
{
    // In this style gtest starts the test program anew for each death check instead of only
    // forking, which is safer if threads are running but repeats the lines above in each child.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    CFormWidget clForm;
    clForm.vSetButtonCount(1, 2);
    // The pattern is searched for in the error output of the dying child, where the failed
    // condition appears as text. Renaming a variable in such a condition breaks the test. The form
    // in the parent process stays unchanged.
    EXPECT_DEATH(clForm.vSetButtonCount(-1, 2), "iButtonRow >= 0");
    EXPECT_DEATH(clForm.vSetButtonCount(1, -2), "iButtonColumn >= 0");
    // One row of two gives the indexes 0 and 1, so 2 is the first one out of range.
    EXPECT_DEATH(clForm.pclGetButton(2), "iButtonIndex < m_iButtonCount");
    EXPECT_DEATH(clForm.vSetButtonText(-1, QStringLiteral("x")), "iButtonIndex >= 0");
}

} // namespace
