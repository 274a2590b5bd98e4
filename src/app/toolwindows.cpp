// The tool windows of the program, in the order they are created at
// start-up. Adding a window adds its header and one line here.
#include "toolwindows.h"

#include "objlib.h"
#include "proj.h"
#include "template.h"
#include "bodywiz.h"
#include "formwiz.h"
#include "tablewiz.h"
#include "urlgrab.h"
#include "urllibrary.h"

namespace qv {

void RegisterToolWindows(TQvHost &host) {
  RegisterWizBody(host);
  RegisterURLGrab(host);
  RegisterProj(host);
  RegisterTemplate(host);
  RegisterURLLibrary(host);
  RegisterObjLib(host);
  RegisterFormWiz(host);
  RegisterTableWiz(host);
}

} // namespace qv
