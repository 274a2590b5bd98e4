// The tool windows of the program, in the order they are created at
// start-up. Adding a window adds its header and one line here.
#include "toolwindows.h"

#include "spellcheck.h"
#include "urlgrab.h"

namespace qv {

void RegisterToolWindows(TQvHost &host) {
  RegisterSpellCheck(host);
  RegisterURLGrab(host);
}

} // namespace qv
