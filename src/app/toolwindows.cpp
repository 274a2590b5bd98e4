// The tool windows of the program, in the order they are created at
// start-up. Adding a window adds its header and one line here.
#include "toolwindows.h"

#include "objlib.h"
#include "proj.h"
#include "template.h"
#include "bodywiz.h"
#include "formwiz.h"
#include "tablewiz.h"
#include "addmac.h"
#include "imagebrowser.h"
#include "macros.h"
#include "plugin.h"
#include "usermenus.h"
#include "color.h"
#include "colorchooser.h"
#include "filetools.h"
#include "htmltags.h"
#include "notepad.h"
#include "options.h"
#include "symbol.h"
#include "tipoftheday.h"
#include "spellcheck.h"
#include "urlgrab.h"
#include "urllibrary.h"
#include "csim.h"
#include "hpwiz.h"
#include "iewiz.h"
#include "javawiz.h"
#include "urlwizard.h"

namespace qv {

void RegisterToolWindows(TQvHost &host) {
  RegisterWizBody(host);
  RegisterSpellCheck(host);
  RegisterURLGrab(host);
  RegisterProj(host);
  RegisterTemplate(host);
  RegisterURLLibrary(host);
  RegisterObjLib(host);
  RegisterFormWiz(host);
  RegisterTableWiz(host);
  RegisterAddMac(host);
  RegisterImageBrowser(host);
  RegisterMacros(host);
  RegisterPlugIn(host);
  // The User menu comes last, once every window exists.
  RegisterUserMenus(host);
  RegisterColorChooser(host);
  RegisterColor(host);
  RegisterHTMLTags(host);
  RegisterNotePad(host);
  RegisterOptions(host);
  // The tip window is made each time it is shown; this binds its command.
  RegisterTipOfTheDay(host);
  RegisterSymbol(host);
  RegisterFileTools(host);
  RegisterHPWiz(host);
  RegisterURLWizard(host);
  RegisterJavaWiz(host);
  RegisterIE(host);
  RegisterCSIM(host);
}

} // namespace qv
