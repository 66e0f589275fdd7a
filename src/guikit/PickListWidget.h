// A list of choices stepped with an up and a down arrow: the detail display
// shows the chosen entry's icon (or the default icon), title and detail
// text. Entries are copies; an entry's value is its identity, reported by
// ItemChanged. Stepping past an end wraps around only when the list was
// built to.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

class CDetailDisplayWidget;
class COrvanePushButton;
class QHBoxLayout;
class QHideEvent;
class QLabel;
class QShowEvent;
class QVBoxLayout;

class CPickListWidget : public QWidget {
    Q_OBJECT

public:
    class SItem {
    public:
        SItem(const QString& clText, const QIcon& clIcon, const QString& clDetailText, int iValue)
            : m_clText(clText), m_clIcon(clIcon), m_clDetailText(clDetailText), m_iValue(iValue)
        {
        }
        const QString& clGetText() const { return m_clText; }
        // A null icon stands for the list's default icon.
        const QIcon& clGetIcon() const { return m_clIcon; }
        const QString& clGetDetailText() const { return m_clDetailText; }
        int iGetValue() const { return m_iValue; }

    private:
        QString m_clText;
        QIcon m_clIcon;
        QString m_clDetailText;
        int m_iValue;
    };

    explicit CPickListWidget(QWidget* pclParent = nullptr, bool bWrapAround = false);
    ~CPickListWidget() override;

    // Appends a copy; with bUniqueValue an entry whose value is present is
    // skipped. Never changes the active entry or the display.
    void vAddItem(const SItem& stItem, bool bUniqueValue = false);
    void vClearItems();
    // 0 <= iIndex < count; the active index again changes nothing.
    void vSetActiveIndex(int iIndex);
    // The first entry with the value; a value no entry carries (a stored
    // setting the list no longer offers) leaves the active entry as it is.
    void vSetActiveValue(int iValue);
    int iGetIndexOfValue(int iValue) const;
    bool bHasValue(int iValue) const;
    bool bIsEmpty() const;
    int iGetActiveIndex() const { return m_iActiveIndex; }
    int iGetCount() const { return m_pclItemList->count(); }
    void vSetDefaultIcon(const QIcon& clIcon);
    // The up (0) or down (1) arrow's image, at size kind 24.
    void vSetButtonIcon(int iWhich, const QString& clImagePath);
    // The up button for 0, the down button for 1, else null.
    COrvanePushButton* pclGetButton(int iWhich) const;
    // The detail display's title (0) or detail (1) label, else null.
    QLabel* pclGetDetailLabel(int iLine) const;
    CDetailDisplayWidget* pclGetDetailDisplay() const { return m_pclDetailDisplay; }
    void vSetDetailStretchFactor(int iStretch);

signals:
    void ItemChanged(int iItemId);
    void IconReleased();
    // Programmatic (not spontaneous) show and hide.
    void vShow();
    void vHide();

public slots:
    void vUpPressed();
    void vDownPressed();

protected:
    void showEvent(QShowEvent* pclEvent) override;
    void hideEvent(QHideEvent* pclEvent) override;

private:
    void vCreateButtonLayout();
    void vCreateDetailDisplayWidget();
    void vShowIcon(const QIcon& clIcon);

    QHBoxLayout* m_pclRowLayout = nullptr;
    QVBoxLayout* m_pclOuterLayout = nullptr;
    QVBoxLayout* m_pclButtonLayout = nullptr;
    COrvanePushButton* m_pclUpButton = nullptr;
    COrvanePushButton* m_pclDownButton = nullptr;
    CDetailDisplayWidget* m_pclDetailDisplay = nullptr;
    QList<SItem>* m_pclItemList = nullptr; // owned
    QIcon m_clDefaultIcon;
    int m_iActiveIndex = -1;
    bool m_bWrapAround;
};
