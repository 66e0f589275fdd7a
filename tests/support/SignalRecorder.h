// Test helper: records every signal of one or more objects, in emission
// order, as "Name(arg,arg)" texts. Tests may add their own entries (a fake's
// calls) into the same log, so the order across objects shows.
//
//   CSignalRecorder clRec(&clButton);
//   QTest::mouseClick(&clButton, Qt::LeftButton);
//   EXPECT_EQ(clRec.clNames(), (QStringList{"pressed", "Pressed(3)", ...}));
//
// Connections are direct; the recorder needs no moc (it answers the calls in
// qt_metacall, as QSignalSpy does).
#pragma once

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace TestSupport {

class CSignalRecorder : public QObject {
public:
    CSignalRecorder() = default;
    explicit CSignalRecorder(QObject* pclSender) { vAdd(pclSender); }

    // Records the signals of one more object (not QObject's own signals).
    void vAdd(QObject* pclSender)
    {
        const QMetaObject* pclMeta = pclSender->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < pclMeta->methodCount(); ++i) {
            const QMetaMethod clMethod = pclMeta->method(i);
            if (clMethod.methodType() != QMetaMethod::Signal || (clMethod.attributes() & QMetaMethod::Cloned))
                continue;
            const int iSlot = QObject::staticMetaObject.methodCount() + m_aclSignals.size();
            m_aclSignals.append(clMethod);
            QMetaObject::connect(pclSender, i, this, iSlot, Qt::DirectConnection, nullptr);
        }
    }

    // An entry of the test's own, e.g. from a fake the code under test calls.
    void vNote(const QString& clEntry) { m_aclLog.append(clEntry); }

    const QStringList& clNames() const { return m_aclLog; }
    // Only the entries whose name is in the list, e.g. the id signals.
    QStringList clNames(const QStringList& aclOnly) const
    {
        QStringList aclResult;
        for (const QString& clEntry : m_aclLog) {
            if (aclOnly.contains(clEntry.section(QLatin1Char('('), 0, 0)))
                aclResult.append(clEntry);
        }
        return aclResult;
    }
    void vClear() { m_aclLog.clear(); }

    int qt_metacall(QMetaObject::Call eCall, int iId, void** ppvArgs) override
    {
        iId = QObject::qt_metacall(eCall, iId, ppvArgs);
        if (iId < 0 || eCall != QMetaObject::InvokeMetaMethod)
            return iId;
        if (iId < m_aclSignals.size())
            vRecord(m_aclSignals.at(iId), ppvArgs);
        return -1;
    }

private:
    void vRecord(const QMetaMethod& clSignal, void** ppvArgs)
    {
        QStringList aclArgs;
        for (int i = 0; i < clSignal.parameterCount(); ++i) {
            const int iType = clSignal.parameterType(i);
            const QVariant clValue = iType != QMetaType::UnknownType ? QVariant(iType, ppvArgs[i + 1]) : QVariant();
            aclArgs.append(clValue.canConvert<QString>() ? clValue.toString()
                                                         : QString::fromLatin1(clSignal.parameterTypes().at(i)));
        }
        QString clEntry = QString::fromLatin1(clSignal.name());
        if (!aclArgs.isEmpty())
            clEntry += QLatin1Char('(') + aclArgs.join(QLatin1Char(',')) + QLatin1Char(')');
        m_aclLog.append(clEntry);
    }

    QVector<QMetaMethod> m_aclSignals;
    QStringList m_aclLog;
};

} // namespace TestSupport
