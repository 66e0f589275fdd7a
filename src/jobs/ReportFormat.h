// Value texts of the job reports (the PDF statistics table and the KML job
// summary): date, time, area, area per hour, length and duration.
//
// Quantities come in metres, square metres and seconds; the US-units flag
// gives acres and feet instead of hectares and metres. Every text passes
// through tr() in the "QObject" context, so a translation can reorder number
// and unit and pick the singular or plural unit word. Numbers are written
// with a decimal point and no grouping in every language.
#pragma once

#include <QDateTime>
#include <QString>

#include <sys/time.h>

namespace ReportFormat {

// A record time as the true instant. Record times are made from the GPS
// (UTC) date and time of day by a local-time conversion, so their seconds,
// read as local date and time and relabelled as UTC, give the instant back;
// the texts below show it in local time.
QDateTime clRecordTime(const timeval& stRecordTime);

// The date, converted to local time, in the default locale's short format.
QString clDateText(const QDateTime& clDateTime);
// The time of day, converted to local time, in the default locale's short format.
QString clTimeText(const QDateTime& clDateTime);
// "1.0 (ha)": hectares or acres with one decimal.
QString clAreaText(double dSquareMetres, bool bUSUnits);
// Hectares or acres per hour from start to end, two decimals; the empty text
// when the end is not after the start (no rate can be given).
QString clAreaRateText(const QDateTime& clStart, const QDateTime& clEnd, double dSquareMetres, bool bUSUnits);
// "18.29 m": metres or feet with two decimals.
QString clLengthText(double dMetres, bool bUSUnits);
// Whole minutes below 30 minutes, else hours with one decimal.
QString clDurationText(int iSeconds);

} // namespace ReportFormat
