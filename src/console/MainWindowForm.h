// The main window's form, as the form designer would lay it out on the
// screen area: a stacked widget in a vertical layout without spacing or
// margins, holding two empty pages that stay in front of the views.
#pragma once

#include <QCoreApplication>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

class Ui_COrvane {
public:
    QVBoxLayout* verticalLayout = nullptr;
    QStackedWidget* pclGuiStack = nullptr;
    QWidget* page = nullptr;
    QWidget* page_2 = nullptr;

    void setupUi(QWidget* COrvane)
    {
        if (COrvane->objectName().isEmpty())
            COrvane->setObjectName(QStringLiteral("COrvane"));
        COrvane->resize(640, 480);
        verticalLayout = new QVBoxLayout(COrvane);
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        pclGuiStack = new QStackedWidget(COrvane);
        pclGuiStack->setObjectName(QStringLiteral("pclGuiStack"));
        page = new QWidget();
        page->setObjectName(QStringLiteral("page"));
        page->setGeometry(QRect(0, 0, 640, 480));
        pclGuiStack->addWidget(page);
        page_2 = new QWidget();
        page_2->setObjectName(QStringLiteral("page_2"));
        page_2->setGeometry(QRect(0, 0, 622, 462));
        pclGuiStack->addWidget(page_2);
        verticalLayout->addWidget(pclGuiStack);
        retranslateUi(COrvane);
    }

    void retranslateUi(QWidget* COrvane)
    {
        COrvane->setWindowTitle(QCoreApplication::translate("COrvane", "Form", nullptr));
    }
};

namespace Ui {
class COrvane : public Ui_COrvane {};
} // namespace Ui
