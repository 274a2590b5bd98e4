#include "clock.h"

#include <optional>

namespace qv {

namespace {
QDateTime g_fixed;
std::optional<QLocale> g_locale;
} // namespace

QDateTime now() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }
QLocale locale() { return g_locale ? *g_locale : QLocale::system(); }
void setFixedNow(const QDateTime &t) { g_fixed = t; }
void setLocale(const QLocale &l) { g_locale = l; }

} // namespace qv
