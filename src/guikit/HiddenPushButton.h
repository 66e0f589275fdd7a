// An invisible click area laid over another widget (a popup closes on a tap
// anywhere on it). A plain widget that draws nothing: every press and release
// is reported, with no hit test and no cancel.
#pragma once

#include <QWidget>

class QMouseEvent;

class CHiddenPushButton : public QWidget {
    Q_OBJECT

public:
    explicit CHiddenPushButton(QWidget* pclParent = nullptr);

signals:
    void Pressed();
    void Released();

protected:
    // Neither passes the event on.
    void mousePressEvent(QMouseEvent* pclEvent) override;
    void mouseReleaseEvent(QMouseEvent* pclEvent) override;
};
