// The tool windows of the program, in the order they are created at
// start-up. Adding a window adds its header and one line here.
#include "toolwindows.h"

#include "objlib.h"
#include "proj.h"
#include "template.h"
#include "urlgrab.h"
#include "urllibrary.h"

namespace qv {

void RegisterToolWindows(TQvHost &host) {
  RegisterURLGrab(host);
  RegisterProj(host);
  RegisterTemplate(host);
  RegisterURLLibrary(host);
  RegisterObjLib(host);
}

} // namespace qv
