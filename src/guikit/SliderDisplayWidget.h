// A horizontal slider with a minimum and a maximum button under it, beside a
// detail display that shows the value. Every change of the value (dragging,
// the buttons, the range setters) reaches ValueChanged and the detail line.
#pragma once

#include <QWidget>

class CDetailDisplayWidget;
class COrvanePushButton;
class QHBoxLayout;
class QIcon;
class QSlider;
class QVBoxLayout;

class CSliderDisplayWidget : public QWidget {
    Q_OBJECT

public:
    // Range 0..100, value 0.
    explicit CSliderDisplayWidget(QWidget* pclParent = nullptr);
    ~CSliderDisplayWidget() override;

    void vSetTitle(const QString& clTitle);
    // Icon at size kind 17.
    void vSetIcon(const QIcon& clIcon);
    // Image names (resources) for the two buttons, at 33 scaled pixels.
    void vSetMinimumButtonIcon(const QString& clImageName);
    void vSetMaximumButtonIcon(const QString& clImageName);
    void vSetMinimum(int iMinimum);
    void vSetMaximum(int iMaximum);
    void vSetTracking(bool bTracking);
    int iGetValue() const;
    QSlider* pclGetSlider() const { return m_pclSlider; }
    COrvanePushButton* pclGetMinimumButton() const { return m_pclMinimumButton; }
    COrvanePushButton* pclGetMaximumButton() const { return m_pclMaximumButton; }
    CDetailDisplayWidget* pclGetDetailDisplay() const { return m_pclDetailDisplay; }

signals:
    void ValueChanged(int iValue);
    void IconReleased();
    void SliderHandleReleased();
    void MinimumButtonReleased();
    void MaximumButtonReleased();

public slots:
    // Clamped into the range; the detail line shows the clamped value.
    void vSetValue(int iValue);
    void vSetMinimumButtonReleased();
    void vSetMaximumButtonReleased();

private:
    void vCreateSliderLayout();
    void vCreateDetailDisplayWidget();
    void vSetButtonIcon(COrvanePushButton* pclButton, const QString& clImageName);

    QVBoxLayout* m_pclSliderLayout = nullptr;
    QHBoxLayout* m_pclButtonLayout = nullptr;
    QSlider* m_pclSlider = nullptr;
    COrvanePushButton* m_pclMinimumButton = nullptr;
    COrvanePushButton* m_pclMaximumButton = nullptr;
    CDetailDisplayWidget* m_pclDetailDisplay = nullptr;
};
