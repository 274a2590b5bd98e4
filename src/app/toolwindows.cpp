// The tool windows of the program, in the order they are created at
// start-up. Adding a window adds its header and one line here.
#include "toolwindows.h"

#include "color.h"
#include "colorchooser.h"
#include "filetools.h"
#include "htmltags.h"
#include "notepad.h"
#include "options.h"
#include "symbol.h"
#include "tipoftheday.h"
#include "urlgrab.h"

namespace qv {

void RegisterToolWindows(TQvHost &host) {
  RegisterColorChooser(host);
  RegisterColor(host);
  RegisterURLGrab(host);
  RegisterHTMLTags(host);
  RegisterNotePad(host);
  RegisterOptions(host);
  // The tip window is made each time it is shown; this binds its command.
  RegisterTipOfTheDay(host);
  RegisterSymbol(host);
  RegisterFileTools(host);
}

} // namespace qv
