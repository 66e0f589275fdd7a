/*
 * Moves overlays between waiting in m_clQueue, being shown as m_pclShown and being marked in
 * m_clClosePending. bAddOverlay attaches and queues, the close methods mark, and both lead,
 * directly or through the zero timer, to vCloseAllClosePending, which releases the marked overlays
 * and then lets vShowNextOverlay fill the free place. Overlay hooks run in the middle of these
 * steps and may call back in, so the order of state changes and hook calls matters. vInitialize
 * must come before pclGetInstance.
 */
#include "guikit/OverlayManager.h"

#include "guikit/KitWarningPopup.h"
#include "guikit/OverlayInterface.h"
#include "guikit/SplashButtonWidget.h"

#include "notifiers/WarningPopup.h"

#include <QCoreApplication>
#include <QPointer>

#include <cassert>

namespace {

const int I_IMMEDIATE = 3;
const int I_NOT_QUEUED = -1000;

} // namespace

COverlayManager* COverlayManager::m_spclSingleton = nullptr;

void COverlayManager::vInitialize(QWidget* pclParent)
{
    assert(m_spclSingleton == nullptr);
    m_spclSingleton = new COverlayManager(pclParent);
}

COverlayManager* COverlayManager::pclGetInstance()
{
    assert(m_spclSingleton != nullptr);
    return m_spclSingleton;
}

bool COverlayManager::bIsInitialised()
{
    return m_spclSingleton != nullptr;
}

void COverlayManager::vDestroy()
{
    delete m_spclSingleton;
    m_spclSingleton = nullptr;
}

COverlayManager::COverlayManager(QWidget* pclParent)
    : m_pclBackPlane(new CSplashButtonWidget(pclParent)),
      m_clBackPlaneAlive(m_pclBackPlane),
      m_pclWarnings(std::make_unique<CKitWarningPopup>())
{
    if (pclParent != nullptr)
        m_pclBackPlane->setGeometry(pclParent->rect());
    m_pclBackPlane->hide();
    m_clCloseTimer.setInterval(0);
    const bool bOkay = connect(m_pclBackPlane, &CSplashButtonWidget::Released, this, &COverlayManager::vBackPlaneClicked)
                       && connect(&m_clCloseTimer, &QTimer::timeout, this, &COverlayManager::vCloseAllClosePending);
    assert(bOkay);
    (void)bOkay;
    WarningPopup::vInstallWarningPopup(m_pclWarnings.get());
}

COverlayManager::~COverlayManager()
{
    WarningPopup::vInstallWarningPopup(nullptr);
    if (m_pclShown != nullptr)
        vAddClosePending(m_pclShown);
    for (COverlayInterface* pcl : m_clQueue)
        vAddClosePending(pcl);
    // Emptied before the release, since vCloseAllClosePending ends by showing the head of the
    // queue; with none left, nothing new appears. bMayClose is not asked here.
    m_clQueue.clear();
    vCloseAllClosePending();
    // Normally it goes with its parent; not before it when the manager goes first.
    delete m_clBackPlaneAlive.data();
}

bool COverlayManager::bAddOverlay(COverlayInterface* pclOverlay, int iPriority)
{
    if (iPriority == I_NOT_QUEUED || pclOverlay == nullptr || pclOverlay->pclGetManager() != nullptr)
        return false;
    // Example: A is shown and B waits when C comes with priority 3. The queue becomes C, B and
    // then C, A, B; with m_pclShown null, vCloseAllClosePending shows C and leaves A, B, so A
    // returns first.
    if (iPriority == I_IMMEDIATE) {
        m_clQueue.prepend(pclOverlay);
        if (!pclOverlay->bAttach(iPriority, this)) {
            m_clQueue.removeOne(pclOverlay);
            return false;
        }
        if (m_pclShown != nullptr) {
            COverlayInterface* pclDisplaced = m_pclShown;
            m_clQueue.insert(1, pclDisplaced);
            m_pclShown = nullptr;
            vSetTakesInput(pclDisplaced, false);
            pclDisplaced->vReturnedToQueue();
        }
        if (m_clQueue.size() > 1)
            pclOverlay->vOverlaysWaiting();
        vCloseAllClosePending();
        // Pending events run before the return, so slots and timers can run inside this call, and
        // the new overlay may already be closed when the caller gets true.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return true;
    }

    int iAt = 0;
    // Equal priorities are passed over, which keeps arrival order: with 2, 1, 1, 0 waiting, a new
    // 1 lands at index 3, before the 0. If nothing smaller waits, it goes to the end and bInserted
    // is false.
    while (iAt < m_clQueue.size() && m_clQueue.at(iAt)->iGetPriority() >= iPriority)
        ++iAt;
    const bool bInserted = iAt < m_clQueue.size();
    m_clQueue.insert(iAt, pclOverlay);
    if (!pclOverlay->bAttach(iPriority, this)) {
        m_clQueue.removeAt(iAt);
        return false;
    }
    if (bInserted)
        pclOverlay->vOverlaysWaiting();
    // A slot may change the queue: find each one afresh.
    for (int i = iAt - 1; i >= 0; --i) {
        if (i < m_clQueue.size())
            m_clQueue.at(i)->vOverlaysWaiting();
    }
    vCloseAllClosePending();
    return true;
}

void COverlayManager::vShowNextOverlay()
{
    if (m_pclShown != nullptr)
        return;
    while (!m_clQueue.isEmpty()) {
        COverlayInterface* pclOverlay = m_clQueue.takeFirst();
        assert(pclOverlay != nullptr);
        // Set before bAboutToShow, so the overlay counts as shown inside its hook and a resize
        // made there passes the check in vCentreOverlay.
        m_pclShown = pclOverlay;
        m_pclBackPlane->hide();
        pclOverlay->setParent(m_pclBackPlane);
        m_pclBackPlane->vSetSplashShown(m_bSplashShown || pclOverlay->bShowSplashBehind());
        if (pclOverlay->bAboutToShow(m_pclBackPlane->width(), m_pclBackPlane->height())) {
            vSetTakesInput(pclOverlay, true);
            pclOverlay->show();
            pclOverlay->raise();
            vCentreOverlay(pclOverlay);
            m_pclBackPlane->show();
            m_pclBackPlane->raise();
            return;
        }
        vReleaseOverlay(pclOverlay);
        m_pclShown = nullptr;
    }
}

void COverlayManager::vCloseOverlay(COverlayInterface* pclOverlay)
{
    if (!bIsAttached(pclOverlay))
        return;
    if (pclOverlay == m_pclShown) {
        if (!pclOverlay->bMayClose())
            return;
    } else {
        m_clQueue.removeOne(pclOverlay);
    }
    vAddClosePending(pclOverlay);
    vCloseAllClosePending();
}

void COverlayManager::vCloseOverlayNow(COverlayInterface* pclOverlay)
{
    // Unlike vCloseOverlay, this does not ask bMayClose.
    if (!bIsAttached(pclOverlay))
        return;
    if (pclOverlay != m_pclShown)
        m_clQueue.removeOne(pclOverlay);
    vAddClosePending(pclOverlay);
    vCloseAllClosePending();
}

bool COverlayManager::bCloseShownOverlay()
{
    if (m_pclShown == nullptr)
        return true;
    if (!m_pclShown->bMayClose())
        return false;
    vAddClosePending(m_pclShown);
    vCloseAllClosePending();
    return true;
}

void COverlayManager::vCloseLater(COverlayInterface* pclOverlay)
{
    // A waiting overlay leaves the queue at once, so it cannot be shown in the meantime; a shown
    // one stays up until the marked ones are released. Putting off the release means vClose does
    // not delete the overlay whose method is calling it.
    m_clQueue.removeOne(pclOverlay);
    vAddClosePending(pclOverlay);
    if (!m_clCloseTimer.isActive())
        m_clCloseTimer.start();
}

void COverlayManager::vCloseAllClosePending()
{
    m_clCloseTimer.stop();
    // The place is freed before the releases, otherwise the vShowNextOverlay at the end would
    // return at once.
    if (m_pclShown != nullptr && m_clClosePending.contains(m_pclShown)) {
        m_pclBackPlane->hide();
        m_pclShown = nullptr;
    }
    // Guarded: releasing one may destroy another of the list.
    QList<QPointer<COverlayInterface>> clPending;
    for (COverlayInterface* pcl : m_clClosePending)
        clPending.append(pcl);
    // Emptied before the loop, so a close requested during a release starts a new round instead of
    // altering this one.
    m_clClosePending.clear();
    for (const QPointer<COverlayInterface>& pcl : clPending) {
        if (bIsAttached(pcl))
            vReleaseOverlay(pcl);
    }
    vShowNextOverlay();
}

void COverlayManager::vOverlayDestroyed(COverlayInterface* pclOverlay)
{
    m_clClosePending.removeOne(pclOverlay);
    if (pclOverlay == m_pclShown) {
        m_pclBackPlane->hide();
        m_pclShown = nullptr;
        // The next overlay waits for the timer, because this one is still inside its destructor.
        if (!m_clCloseTimer.isActive())
            m_clCloseTimer.start();
    } else {
        m_clQueue.removeOne(pclOverlay);
    }
}

bool COverlayManager::bIsAttached(const COverlayInterface* pclOverlay) const
{
    return pclOverlay != nullptr && pclOverlay->pclGetManager() == this;
}

void COverlayManager::vReleaseOverlay(COverlayInterface* pclOverlay)
{
    if (!bIsAttached(pclOverlay))
        return;
    // Asked while still attached. Detaching comes before the delete, so the destructor finds no
    // manager and does not call back; clearing the parent keeps the back plane from deleting an
    // overlay that lives on.
    const bool bDelete = pclOverlay->bDeleteOnClose();
    pclOverlay->vDetach();
    pclOverlay->hide();
    pclOverlay->setParent(nullptr);
    vSetTakesInput(pclOverlay, true);
    if (bDelete)
        delete pclOverlay;
}

void COverlayManager::vCentreOverlay(COverlayInterface* pclOverlay)
{
    if (pclOverlay == nullptr || pclOverlay != m_pclShown)
        return;
    // On a 1024 by 600 back plane, a 400 by 200 overlay goes to 312, 200.
    pclOverlay->move((m_pclBackPlane->width() - pclOverlay->width()) / 2,
                     (m_pclBackPlane->height() - pclOverlay->height()) / 2);
}

void COverlayManager::vSetScreenSize(int iWidth, int iHeight)
{
    m_pclBackPlane->setGeometry(0, 0, iWidth, iHeight);
    vCentreOverlay(m_pclShown);
}

void COverlayManager::vBackPlaneClicked()
{
    if (m_pclShown != nullptr)
        m_pclShown->vBackPlaneReleased();
}

void COverlayManager::vAddClosePending(COverlayInterface* pclOverlay)
{
    if (!m_clClosePending.contains(pclOverlay))
        m_clClosePending.append(pclOverlay);
}

void COverlayManager::vSetTakesInput(COverlayInterface* pclOverlay, bool bTakes)
{
    pclOverlay->setAttribute(Qt::WA_TransparentForMouseEvents, !bTakes);
}
