// Test helper: the operator at the console's screen on an X server. A tap is
// a click there (xdotool); its point comes from the variant's scaled
// geometry: the console's own widgets (side bars, view menu, query popups)
// made in this process at the variant's size and style and laid out unseen.
// After every tap the whole X screen is grabbed and kept as a numbered
// picture: through Qt (QScreen::grabWindow(0)) when the test is a Qt client
// of the same display, else dumped with xwd and read with xwdpng (a test
// whose QApplication only lays widgets out, offscreen, for several displays).
//
// Make the QApplication first (on that display with QT_QPA_PLATFORM=xcb, or
// offscreen) and set the variant with GuiHelpers::vSetScreenType /
// vSetScreenSize.
#pragma once

#include "BoardRoot.h"
#include "Process.h"
#include "XClients.h"

#include "console/MainWindow.h"
#include "console/RunScreenParts.h"
#include "console/TouchScreenCalibration.h"
#include "console/ViewSwitcher.h"
#include "guikit/FormWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/HidingButtonBarWidget.h"
#include "guikit/IdPushButton.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/PopupQuery.h"
#include "guikit/TabbedButtonBarWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/ViewChrome.h"
#include "jobs/JobGui.h"
#include "jobs/JobReportsGui.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QQueue>
#include <QScreen>
#include <QStackedWidget>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace TestSupport {

class COperator {
public:
    // Side bars of the run screens (GuiHelpers position kinds).
    static constexpr int I_LEFT_BAR = 1, I_RIGHT_BAR = 2;

    // strDisplay, strAuthority: the X display the console shows on;
    // strPictures: the folder the grabs go to, named by strPrefix.
    COperator(const std::string& strDisplay, const std::string& strAuthority, const std::string& strPictures,
              const std::string& strPrefix)
        : m_strDisplay(strDisplay), m_strAuthority(strAuthority), m_strPictures(strPictures), m_strPrefix(strPrefix)
    {
    }

    // A left click at the screen point, then the grab, kept as
    // "<prefix>-NN-<what>.png". False when the click could not be made.
    bool bTap(const QPoint& clAt, const std::string& strWhat)
    {
        const SChildResult st =
            stXdotool({"mousemove", std::to_string(clAt.x()), std::to_string(clAt.y()), "click", "1"});
        vKeep(strWhat);
        return st.iExitStatus == 0;
    }

    // How many windows of that class are on show.
    int iVisibleWindows(const std::string& strClass) const
    {
        const SChildResult st = stXdotool({"search", "--onlyvisible", "--class", strClass});
        return static_cast<int>(std::count(st.strOut.begin(), st.strOut.end(), '\n'));
    }

    // The whole X screen now; a null image when it cannot be read.
    QImage clGrab() const
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb") &&
            qgetenv("DISPLAY").toStdString() == m_strDisplay) {
            QScreen* pclScreen = QGuiApplication::primaryScreen();
            return pclScreen != nullptr ? pclScreen->grabWindow(0).toImage() : QImage();
        }
        return clDumpScreen(m_strDisplay, m_strAuthority, m_clDumps.strPath());
    }
    // Grabs the screen and keeps it under that name; the grab.
    QImage vKeep(const std::string& strWhat)
    {
        m_clLast = clGrab();
        char ac[16];
        std::snprintf(ac, sizeof ac, "-%02d-", ++m_iGrabs);
        m_clLast.save(QString::fromStdString(m_strPictures + "/" + m_strPrefix + ac + strWhat + ".png"));
        return m_clLast;
    }
    const QImage& clLastGrab() const { return m_clLast; }

    // Where the run screens' activate area is tapped to bring the bars back:
    // the middle of the map, below the guidance bar.
    static QPoint clMapPoint()
    {
        const QSize cl = GuiHelpers::clGetScaledSize(2);
        return QPoint(cl.width() / 2, cl.height() * 5 / 8);
    }

    // A press and release of the key (an X key name: "Home") for the window
    // under the pointer, as the server's default focus gives it.
    bool bKey(const std::string& strKey) const { return stXdotool({"key", strKey}).iExitStatus == 0; }

    // The centre of a side bar's button: slot iSlot of iTop buttons from the
    // top, or (iSlot < 0) the one button below the bar's stretch.
    static QPoint clBarButton(int iBar, int iTop, int iSlot)
    {
        QWidget clScreen;
        vUnseen(clScreen);
        QQueue<COrvanePushButton*> clButtons;
        for (int i = 0; i <= iTop; ++i)
            clButtons.enqueue(RunScreenParts::pclBarButton(i, ":/images/home.svg", &clScreen));
        CHidingButtonBarWidget* pclBar =
            RunScreenParts::pclSideBar(&clButtons, GuiHelpers::clGetScaledPosition(iBar), &clScreen);
        pclBar->pclGetButtonLayout()->insertStretch(iTop, 10);
        clScreen.show();
        pclBar->layout()->activate();
        const COrvanePushButton* pcl = pclBar->pclGetButton(iSlot < 0 ? iTop : iSlot);
        return pcl->mapTo(&clScreen, pcl->rect().center());
    }

    // The centre of a view's button on the view menu.
    static QPoint clMenuButton(OrvaneCommon::EViews eView)
    {
        QWidget clScreen;
        vUnseen(clScreen);
        auto* pclMenu = new CViewSwitcher(&clScreen);
        pclMenu->setGeometry(clScreen.rect());
        clScreen.show();
        pclMenu->layout()->activate();
        const COrvanePushButton* pcl = pclMenu->pclGetButton(eView);
        return pcl->mapTo(&clScreen, pcl->rect().center());
    }

    // The centre of answer iIndex of a query with that text and those
    // answers, centred on the screen as the overlay manager shows it.
    static QPoint clQueryAnswer(const QString& clText, const std::vector<QString>& aclAnswers, int iIndex)
    {
        QWidget clScreen;
        vUnseen(clScreen);
        auto* pclQuery = new CPopupQuery(QString(), clText, QPixmap(), CPopupQuery::NoSound);
        pclQuery->setParent(&clScreen);
        pclQuery->vSetButtonCount(1, static_cast<int>(aclAnswers.size()));
        for (size_t i = 0; i < aclAnswers.size(); ++i)
            pclQuery->vSetButtonText(static_cast<int>(i), aclAnswers[i]);
        pclQuery->move((clScreen.width() - pclQuery->width()) / 2, (clScreen.height() - pclQuery->height()) / 2);
        clScreen.show();
        const CIdPushButton* pcl = pclQuery->pclGetFormWidget()->pclGetButton(iIndex);
        return pcl->mapTo(&clScreen, pcl->rect().center());
    }

    // The console's screenshot button (the screen area fills the display).
    static QPoint clScreenShotButton() { return CMainWindow::clScreenShotButtonRect(QPoint(0, 0)).center(); }

    // A page's tab on the job view's bar along the top.
    static QPoint clJobTab(OrvaneCommon::EJobPages ePage)
    {
        QWidget clScreen;
        vUnseen(clScreen);
        auto* pclBar = new CJobButtonBar(&clScreen);
        pclBar->setGeometry(0, 0, clScreen.width(), ViewChrome::iTabBarHeight());
        clScreen.show();
        pclBar->layout()->activate();
        const COrvanePushButton* pcl = pclBar->pclGetTabBar()->pclGetButton(ePage);
        return pcl->mapTo(&clScreen, pcl->rect().center());
    }

    // An entry's button on the job view's reports page, below the tab bar.
    static QPoint clReportsButton(int iButton)
    {
        QWidget clScreen;
        vUnseen(clScreen);
        auto* pclStack = new QStackedWidget(&clScreen);
        pclStack->setGeometry(
            QRect(QPoint(0, ViewChrome::iTabBarHeight()), QPoint(clScreen.width() - 1, clScreen.height() - 1)));
        auto* pclPage = new JobReportsGui::CJobReportsGui(pclStack);
        pclStack->addWidget(pclPage);
        pclStack->setCurrentWidget(pclPage);
        clScreen.show();
        pclPage->layout()->activate();
        const COrvanePushButton* pcl = pclPage->pclGetButtons()->pclGetButton(iButton);
        return pcl->mapTo(&clScreen, pcl->rect().center());
    }

    // The touch calibration's five crosses in the order it shows them.
    static std::vector<QPoint> aclCalibrationCrosses()
    {
        const CTouchScreenCalibration clDialog;
        const SPointerCalibrationData& rst = clDialog.clGetCalibration();
        return std::vector<QPoint>(std::begin(rst.screenPoints), std::end(rst.screenPoints));
    }

private:
    // xdotool on the display; its status and output.
    SChildResult stXdotool(const std::vector<std::string>& astrArgs) const
    {
        std::vector<std::string> astr{"xdotool"};
        astr.insert(astr.end(), astrArgs.begin(), astrArgs.end());
        return stOnDisplay(m_strDisplay, m_strAuthority, astr);
    }

    // A screen-sized widget that is laid out as shown but never mapped.
    static void vUnseen(QWidget& rclScreen)
    {
        rclScreen.setAttribute(Qt::WA_DontShowOnScreen);
        rclScreen.setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
    }

    std::string m_strDisplay, m_strAuthority, m_strPictures, m_strPrefix;
    CTempDirectory m_clDumps; // the xwd grabs
    QImage m_clLast;
    int m_iGrabs = 0;
};

} // namespace TestSupport
