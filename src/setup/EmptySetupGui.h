// CEmptySetupGui: a settings page without steps or footer that shows one
// centred, word-wrapped text: the blank page before the first tab is chosen,
// and the notices that name a missing module. It is always at its home step.
// GUI thread only.
#pragma once

#include "setup/SetupGui.h"

class QLabel;
class QString;

class CEmptySetupGui : public CSetupGui {
    Q_OBJECT

public:
    explicit CEmptySetupGui(QWidget* pclParent = nullptr);
    ~CEmptySetupGui() override;

    bool bAtHomeStep() override { return true; }
    void vResetToHomeStep() override {}
    // The page's text is set by its owner.
    void vRetranslate() override {}

    void vSetText(const QString& clText);
    QLabel* pclGetLabel() const { return m_pclLabel; }

private:
    QLabel* m_pclLabel = nullptr; // child
};
