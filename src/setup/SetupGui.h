// CSetupGui: the base of every settings page the settings view hosts (a
// wizard). It adds the three wizard operations and the rule for reading the
// operator texts again after a language change: a wizard sets its texts on
// its first show, and after a language change on its next show (a wizard on
// screen through the change keeps its old texts until then, unless its host
// retranslates it at once). A show by the window system (re-exposing the
// screen) never retranslates. GUI thread only.
#pragma once

#include <QWidget>

class QEvent;
class QShowEvent;

class CSetupGui : public QWidget {
    Q_OBJECT

public:
    explicit CSetupGui(QWidget* pclParent = nullptr);
    ~CSetupGui() override;

    // True while the wizard shows its home page.
    virtual bool bAtHomeStep() = 0;
    // Back to the home page.
    virtual void vResetToHomeStep() = 0;
    // Every operator text of the wizard again from the translations.
    virtual void vRetranslate() = 0;

    bool bRetranslatePending() const { return m_bRetranslatePending; }

protected:
    void showEvent(QShowEvent* pclEvent) override;
    void changeEvent(QEvent* pclEvent) override;

private:
    bool m_bRetranslatePending = true;
};
