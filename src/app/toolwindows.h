// Creates every tool window once, hidden, in start-up order; each binds its
// own menu commands through the host.
#pragma once

class TQvHost;

namespace qv {
void RegisterToolWindows(TQvHost &host);
} // namespace qv
