/*
 * Converts amounts and times into finished report texts. Areas and lengths are first scaled to the
 * chosen unit, then formatted with a fixed number of decimals and joined to a translated unit.
 * Times start as UTC-labelled values from clRecordTime and are turned to local time only when the
 * date or time text is made. Nothing is stored here, but the results depend on the default locale,
 * the time zone and the active translation.
 */
#include "jobs/ReportFormat.h"

#include <QLocale>
#include <QObject>

#include <cmath>

namespace ReportFormat {

namespace {

constexpr double D_HECTARES_PER_M2 = 0.0001;
constexpr double D_ACRES_PER_M2 = 0.000247105381465;
constexpr double D_FEET_PER_METRE = 3.280839895;

// "%1" of a number in fixed notation: a point, no grouping, whatever the language.
QString clNumber(double dValue, int iDecimals) { return QString::number(dValue, 'f', iDecimals); }

QString clAreaMessage(const QString& clNumberText, const QString& clUnit)
{
    // Both values go into one arg call, so a translation may swap the places of %1 and %2.
    return QObject::tr("%1 %2",
                       "%1 is number of acres or hectares, %2 is the area units.  Both values are supplied by "
                       "program\nIn English the final string could be something like '45 acres'.  \nPlease "
                       "rearrange %1 and %2 if the your language places the units before the value")
        .arg(clNumberText, clUnit);
}

double dAreaUnits(double dSquareMetres, bool bUSUnits)
{
    return dSquareMetres * (bUSUnits ? D_ACRES_PER_M2 : D_HECTARES_PER_M2);
}

QString clAreaUnit(double dArea, bool bUSUnits)
{
    // n only selects the translated unit form and is not printed; areas below 2, such as 0 or 1.5,
    // take the form for 1.
    const int n = dArea >= 2.0 ? 2 : 1;
    return bUSUnits ? QObject::tr("(ac)", "abbreviation for acre", n) : QObject::tr("(ha)", "abbreviation for hectare", n);
}

} // namespace

QDateTime clRecordTime(const timeval& stRecordTime)
{
    QDateTime cl = QDateTime::fromSecsSinceEpoch(stRecordTime.tv_sec);
    // Changes the label and keeps the clock reading. In a zone two hours ahead of UTC, a reading
    // of 10:00 local becomes 10:00 UTC, which the time text then shows as 12:00.
    cl.setTimeSpec(Qt::UTC);
    return cl;
}

QString clDateText(const QDateTime& clDateTime)
{
    return QLocale().toString(clDateTime.toTimeSpec(Qt::LocalTime).date(), QLocale::ShortFormat);
}

QString clTimeText(const QDateTime& clDateTime)
{
    return QLocale().toString(clDateTime.toTimeSpec(Qt::LocalTime).time(), QLocale::ShortFormat);
}

QString clAreaText(double dSquareMetres, bool bUSUnits)
{
    const double dArea = dAreaUnits(dSquareMetres, bUSUnits);
    return clAreaMessage(clNumber(dArea, 1), clAreaUnit(dArea, bUSUnits));
}

QString clAreaRateText(const QDateTime& clStart, const QDateTime& clEnd, double dSquareMetres, bool bUSUnits)
{
    // Equal (or reversed, or unset) times would divide by zero and show
    // "inf" or "nan" on a customer's report.
    const qint64 llSeconds = clStart.secsTo(clEnd);
    if (llSeconds <= 0)
        return QString();
    const double dArea = dAreaUnits(dSquareMetres, bUSUnits);
    // For example, 50000 m² in 1800 s are 5 ha in 0.5 h, a rate of 10.00.
    const double dRate = dArea / (static_cast<double>(llSeconds) / 3600.0);
    return clAreaMessage(clNumber(dRate, 2), clAreaUnit(dArea, bUSUnits));
}

QString clLengthText(double dMetres, bool bUSUnits)
{
    const double dLength = dMetres * (bUSUnits ? D_FEET_PER_METRE : 1.0);
    // Lengths within 0.1 of 1 take the singular form: 0.3048 m is about 1 ft.
    const int n = std::fabs(dLength - 1.0) < 0.1 ? 1 : 2;
    const QString clUnit =
        bUSUnits ? QObject::tr("ft", "abbreviation for feet", n) : QObject::tr("m", "abbreviation for meters", n);
    return QObject::tr("%1 %2").arg(clNumber(dLength, 2), clUnit);
}

QString clDurationText(int iSeconds)
{
    // 1799 s still gives minutes, rounded to 30, while 1800 s gives 0.5 hours.
    if (iSeconds > 1799)
        return QObject::tr("%1 %2").arg(clNumber(iSeconds / 3600.0, 1), QObject::tr("(hours)"));
    return QObject::tr("%1 %2").arg(clNumber(iSeconds / 60.0, 0), QObject::tr("(minutes)"));
}

} // namespace ReportFormat
