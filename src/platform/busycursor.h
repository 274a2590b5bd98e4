// Shows the busy cursor for the lifetime of the guard (nested guards stack).
// Does nothing without a GUI application, so engine code stays usable in
// command-line tools and tests.
#pragma once

namespace qv {

class BusyCursor {
public:
  explicit BusyCursor(bool show = true);
  ~BusyCursor();
  BusyCursor(const BusyCursor &) = delete;
  BusyCursor &operator=(const BusyCursor &) = delete;

private:
  bool m_active = false;
};

} // namespace qv
