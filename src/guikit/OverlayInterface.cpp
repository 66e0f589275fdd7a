/*
 * Keeps an overlay's tie to its manager: bAttach and vDetach set and clear one pointer, and the
 * state queries, vClose, re-centring and the destructor go through it. While it is null the
 * queries answer false and the manager is not called.
 */
#include "guikit/OverlayInterface.h"

#include "guikit/OverlayManager.h"

COverlayInterface::COverlayInterface() : QWidget(nullptr)
{
    hide();
}

COverlayInterface::~COverlayInterface()
{
    if (m_pclManager != nullptr)
        m_pclManager->vOverlayDestroyed(this);
}

bool COverlayInterface::bAttach(int iPriority, COverlayManager* pclManager)
{
    if (m_pclManager != nullptr)
        return false;
    // Both are set before the hook, so vAttached can already use them.
    m_iPriority = iPriority;
    m_pclManager = pclManager;
    vAttached();
    return true;
}

void COverlayInterface::vDetach()
{
    // Cleared first, so a vClose from within the hook has no effect.
    m_pclManager = nullptr;
    vDetached();
}

bool COverlayInterface::bIsShown() const
{
    return m_pclManager != nullptr && m_pclManager->pclGetShownOverlay() == this;
}

bool COverlayInterface::bIsQueued() const
{
    return m_pclManager != nullptr && m_pclManager->pclGetShownOverlay() != this;
}

bool COverlayInterface::bOthersQueued() const
{
    return m_pclManager != nullptr && m_pclManager->bHasQueuedOverlays();
}

void COverlayInterface::vClose()
{
    if (m_pclManager != nullptr)
        m_pclManager->vCloseLater(this);
}

void COverlayInterface::resizeEvent(QResizeEvent* pclEvent)
{
    QWidget::resizeEvent(pclEvent);
    if (m_pclManager != nullptr)
        m_pclManager->vCentreOverlay(this);
}
