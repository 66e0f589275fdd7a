// Moves a float value towards a goal in ticks of the kit's time source,
// either within a given time or at a given rate (per second), and reports
// each step. Elapsed time is measured on the monotonic clock, so a late tick
// moves the value further and the goal is reached on time.
#pragma once

#include <QObject>

class CCountdown;

class CTransitionTimer : public QObject {
    Q_OBJECT

public:
    // Tick every fTickSeconds (0 ms for a negative time); value and goal fValue.
    CTransitionTimer(float fTickSeconds, float fValue, QObject* pclParent = nullptr);

    float fGetValue() const { return m_fValue; }
    float fGetGoal() const { return m_fGoal; }
    bool bIsRunning() const { return m_bRunning; }
    float fGetRate() const { return m_fRate; }
    // Emits ValueChanged when the value changes.
    void vSetValue(float fValue);
    void vSetInterval(float fSeconds);

    virtual void vValueChanged(float fValue, float fPrevious) { emit ValueChanged(this, fValue, fPrevious); }
    virtual void vStartingChange(float fValue) { emit StartingChange(this, fValue); }
    virtual void vGoalReached(float fValue) { emit GoalReached(this, fValue); }

signals:
    void ValueChanged(CTransitionTimer* sender, float value, float previous);
    void StartingChange(CTransitionTimer* sender, float value);
    void GoalReached(CTransitionTimer* sender, float value);

public slots:
    // From the current value to the goal within the time.
    void vStartDuration(float fGoal, float fSeconds);
    // At the rate of start -> goal within the time; the value is not moved to start.
    void vStartDuration(float fStart, float fGoal, float fSeconds);
    // Sets the value (no signal), then as above.
    void vStartDuration(float fStart, float fValue, float fGoal, float fSeconds);
    // From the current value at fStep per second.
    void vStartDelta(float fGoal, float fStep);
    // Sets the value (no signal), then at fStep per second.
    void vStartDelta(float fValue, float fGoal, float fStep);
    // One tick.
    void timeout();

private:
    // fAmount: seconds (bByRate false) or step per second (true).
    void vStart(float fStart, float fGoal, float fAmount, bool bByRate);
    static int iMilliseconds(float fSeconds) { return fSeconds < 0.0f ? 0 : static_cast<int>(fSeconds * 1000.0f); }

    float m_fValue;
    float m_fGoal;
    float m_fRate = 0.0f; // per second, 0 or more
    bool m_bRunning = false;
    qint64 m_llLastTickMs = -1; // monotonic; -1 before the first start
    CCountdown* m_pclTick;      // child, repeating
};
