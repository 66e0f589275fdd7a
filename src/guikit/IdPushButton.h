// A push button that carries an id and reports press, release, cancel and
// toggle with it, so one slot serves a row or grid of buttons.
//
// A press ends on release, wherever the finger is then, or when the finger
// leaves the button's rectangle grown by the cancel margin: that cancels the
// press (Cancelled) instead of clicking. A second press while one is in
// progress is ignored.
#pragma once

#include <QPushButton>

class QIcon;
class QMouseEvent;

class CIdPushButton : public QPushButton {
    Q_OBJECT

public:
    explicit CIdPushButton(QWidget* pclParent = nullptr);
    CIdPushButton(int iId, QWidget* pclParent);
    CIdPushButton(int iId, const QString& clText, QWidget* pclParent);
    // Icon loaded from the file at that size, without the image cache.
    CIdPushButton(const char* pcIcon, const QSize& clSize, QWidget* pclParent);
    CIdPushButton(int iId, const char* pcIcon, const QSize& clSize, QWidget* pclParent);

    int iGetId() const { return m_iId; }
    void vSetId(int iId) { m_iId = iId; }
    void vSetIcon(const QIcon& clIcon, const QSize& clSize);
    void vSetIcon(const char* pcIcon, const QSize& clSize);

    // Pixels the finger may drift beyond the edge before the press is cancelled.
    virtual int iGetCancelMargin();

signals:
    void Pressed(int iId);
    void Released(int iId);
    void Cancelled(int iId);
    void Toggled(int iId, bool bChecked);

protected:
    void mousePressEvent(QMouseEvent* pclEvent) override;
    void mouseReleaseEvent(QMouseEvent* pclEvent) override;
    void mouseMoveEvent(QMouseEvent* pclEvent) override;

private slots:
    void OnPressed();
    void OnReleased();

private:
    void vInit();

    int m_iId;
    bool m_bPressed = false;
};
