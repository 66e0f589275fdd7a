// A label that carries an id, so a status page rewrites its lines by id.
#pragma once

#include <QLabel>

class CCustomLabel : public QLabel {
    Q_OBJECT

public:
    CCustomLabel(int iId, QWidget* pclParent = nullptr);
    CCustomLabel(int iId, const QString& clText, QWidget* pclParent = nullptr);
    ~CCustomLabel() override;

    int iGetId() const { return m_iId; }

private:
    int m_iId;
};
