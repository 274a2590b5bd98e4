// The tool windows of the program, in the order they are created at
// start-up. Adding a window adds its header and one line here.
#include "toolwindows.h"

#include "csim.h"
#include "hpwiz.h"
#include "iewiz.h"
#include "javawiz.h"
#include "urlgrab.h"
#include "urlwizard.h"

namespace qv {

void RegisterToolWindows(TQvHost &host) {
  RegisterURLGrab(host);
  RegisterHPWiz(host);
  RegisterURLWizard(host);
  RegisterJavaWiz(host);
  RegisterIE(host);
  RegisterCSIM(host);
}

} // namespace qv
