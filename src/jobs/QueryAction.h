// The action a page's confirmation stands for, carried by the query itself:
// with several queries open, each answer performs its own query's action
// and no other. The action is taken once; a second answer finds none.
#pragma once

#include <QObject>
#include <QVariant>

namespace QueryAction {

constexpr const char* PC_PROPERTY = "orvanePendingAction";

// iAction: the page's own action value, 0 meaning none.
inline void vSetAction(QObject* pclQuery, int iAction)
{
    pclQuery->setProperty(PC_PROPERTY, iAction);
}

// The query's action (0 for a null query or one without), cleared on the query.
inline int iTakeAction(QObject* pclQuery)
{
    if (pclQuery == nullptr)
        return 0;
    const int iAction = pclQuery->property(PC_PROPERTY).toInt();
    pclQuery->setProperty(PC_PROPERTY, QVariant());
    return iAction;
}

} // namespace QueryAction
