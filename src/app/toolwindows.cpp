// The tool windows of the program, in the order they are created at
// start-up. Adding a window adds its header and one line here.
#include "toolwindows.h"

#include "addmac.h"
#include "imagebrowser.h"
#include "macros.h"
#include "plugin.h"
#include "usermenus.h"
#include "urlgrab.h"

namespace qv {

void RegisterToolWindows(TQvHost &host) {
  RegisterAddMac(host);
  RegisterURLGrab(host);
  RegisterImageBrowser(host);
  RegisterMacros(host);
  RegisterPlugIn(host);
  // The User menu comes last, once every window exists.
  RegisterUserMenus(host);
}

} // namespace qv
