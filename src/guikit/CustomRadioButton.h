// A radio button that carries an id and reports every release with it,
// whether or not it was already the checked one.
#pragma once

#include <QRadioButton>

class CCustomRadioButton : public QRadioButton {
    Q_OBJECT

public:
    CCustomRadioButton(int iId, QWidget* pclParent = nullptr);
    CCustomRadioButton(int iId, const QString& clText, QWidget* pclParent = nullptr);
    ~CCustomRadioButton() override;

    int iGetId() const { return m_iId; }

signals:
    void ButtonReleased(int iId);

private slots:
    void vButtonReleased();

private:
    void vInit();

    int m_iId;
};
