// The clock and locale that dated insertions use; tests fix "now" here.
#pragma once
#include <QDateTime>
#include <QLocale>

namespace qv {

QDateTime now();
QLocale locale();
// Fixes the time (an invalid value returns to the real clock).
void setFixedNow(const QDateTime &t);
void setLocale(const QLocale &l);

} // namespace qv
