// The tool windows of the program, in the order they are created at
// start-up. Adding a window adds its header and one line here.
#include "toolwindows.h"

#include "fontform.h"
#include "netscapeerror.h"
#include "preview.h"
#include "progress.h"
#include "urlgrab.h"

namespace qv {

void RegisterToolWindows(TQvHost &host) {
  RegisterFontForm(host);
  RegisterURLGrab(host);
  RegisterNetscapeError(host);
  RegisterPreview(host);
  RegisterProgress(host);
}

} // namespace qv
