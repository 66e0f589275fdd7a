/*
 * Builds a menu from buttons the caller has already made, laid out as a centred grid above one
 * transparent button that fills the widget. Releases leave as signals: a grid button's with its
 * id, the background button's as a cancel.
 */
#include "guikit/ButtonMatrixWidget.h"

#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVariant>

#include <cassert>

CButtonMatrixWidget::CButtonMatrixWidget(QQueue<COrvanePushButton*>* pclButtons, int iColumns, QWidget* pclParent)
    : QWidget(pclParent), m_clButtons(*pclButtons), m_iColumns(iColumns)
{
    // Made first so that it stacks lowest: setLayout() adopts the grid's buttons later, and later
    // children lie on top.
    vCreateCancelButton();
    vCreateButtonLayout();
    QVBoxLayout* pclOuter = new QVBoxLayout();
    pclOuter->addLayout(m_pclGrid);
    pclOuter->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); // the grid keeps its natural size
    setLayout(pclOuter);
}

CButtonMatrixWidget::~CButtonMatrixWidget() = default;

void CButtonMatrixWidget::vCreateCancelButton()
{
    m_pclCancelButton = new COrvanePushButton(0, this);
    m_pclCancelButton->setFocusPolicy(Qt::NoFocus);
    m_pclCancelButton->setProperty("transparent", true);
    const bool bOkay = static_cast<bool>(
        connect(m_pclCancelButton, &QAbstractButton::released, this, &CButtonMatrixWidget::CancelReleased));
    assert(bOkay);
    (void)bOkay;
}

void CButtonMatrixWidget::vCreateButtonLayout()
{
    m_pclGrid = new QGridLayout();
    bool bOkay = true;
    for (int k = 0; k < m_clButtons.size(); ++k) {
        COrvanePushButton* pclButton = m_clButtons.at(k);
        pclButton->setFocusPolicy(Qt::NoFocus);
        // Row by row: with 3 columns, button 4 goes to row 1, column 1. m_iColumns must not be 0.
        m_pclGrid->addWidget(pclButton, k / m_iColumns, k % m_iColumns);
        bOkay = bOkay && static_cast<bool>(
                             connect(pclButton, &CIdPushButton::Released, this, &CButtonMatrixWidget::ButtonReleased));
    }
    const QSize clScreen = GuiHelpers::clGetScaledSize(2);
    // On a 320 x 240 screen both gaps come to 3 pixels.
    m_pclGrid->setHorizontalSpacing(clScreen.width() / 106);
    m_pclGrid->setVerticalSpacing(clScreen.height() / 80);
    m_pclGrid->setContentsMargins(0, 0, 0, 0);
    assert(bOkay);
    (void)bOkay;
}

void CButtonMatrixWidget::resizeEvent(QResizeEvent* pclEvent)
{
    // The cancel button is in no layout, so its size has to follow the widget here.
    m_pclCancelButton->setGeometry(0, 0, width(), height());
    QWidget::resizeEvent(pclEvent);
}
