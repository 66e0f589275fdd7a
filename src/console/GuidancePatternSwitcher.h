// CGuidancePatternSwitcher: the full-screen menu in which the operator picks
// the guidance pattern of the realtime view: a grid of picture buttons
// (straight A-B, curved A-B, circle pivot; freeform, no guidance and a blank
// placeholder) with the grid's own cancel area. The button of the pattern in
// force is marked red, following every pattern change of the model, also
// while the menu is hidden. The owner hides it and applies the choice.
#pragma once

#include "guidance/Guidance.h"

#include <QQueue>
#include <QString>
#include <QWidget>

class CButtonMatrixWidget;
class COrvanePushButton;
class QResizeEvent;

class CGuidancePatternSwitcher : public QWidget {
    Q_OBJECT

public:
    explicit CGuidancePatternSwitcher(QWidget* pclParent);

    // The button styles with the frame width (scaled screen width / 160): plain, and the pattern in force.
    static QString clPlainStyle();
    static QString clCurrentPatternStyle();

    // The button of a pattern -1, 0, 1, 3 or 4; null for any other.
    COrvanePushButton* pclGetButton(CGuidance::EPattern ePattern) const;
    COrvanePushButton* pclGetPlaceholder() const { return m_pclPlaceholder; }
    CButtonMatrixWidget* pclGetGrid() const { return m_pclGrid; }

signals:
    void ChangeGuidancePattern(CGuidance::EPattern ePattern);
    void CancelPressed();

protected:
    void resizeEvent(QResizeEvent* pclEvent) override;

private slots:
    void vSetActivePattern(CGuidance::EPattern ePattern);
    // A released grid button: its pattern for -1, 0, 1, 3 and 4; others are ignored.
    void vButtonPressed(int iId);

private:
    void vCreateMatrixMenu();

    COrvanePushButton* m_pclStraightAB = nullptr;
    COrvanePushButton* m_pclCurvedAB = nullptr;
    COrvanePushButton* m_pclCirclePivot = nullptr;
    COrvanePushButton* m_pclFreeform = nullptr;
    COrvanePushButton* m_pclNoGuidance = nullptr;
    COrvanePushButton* m_pclPlaceholder = nullptr; // disabled, id -1 like the no-guidance button
    QQueue<COrvanePushButton*> m_clButtons;        // in grid order; the grid lays them out
    CButtonMatrixWidget* m_pclGrid = nullptr;      // child
};
