// The tool windows of the program, in the order they are created at
// start-up. Adding a window adds its header and one line here.
#include "toolwindows.h"

#include "addmac.h"
#include "bodywiz.h"
#include "color.h"
#include "colorchooser.h"
#include "csim.h"
#include "filetools.h"
#include "fontform.h"
#include "formwiz.h"
#include "hpwiz.h"
#include "htmltags.h"
#include "iewiz.h"
#include "imagebrowser.h"
#include "javawiz.h"
#include "macros.h"
#include "netscapeerror.h"
#include "notepad.h"
#include "objlib.h"
#include "options.h"
#include "plugin.h"
#include "preview.h"
#include "progress.h"
#include "proj.h"
#include "spellcheck.h"
#include "symbol.h"
#include "tablewiz.h"
#include "template.h"
#include "tipoftheday.h"
#include "urlgrab.h"
#include "urllibrary.h"
#include "urlwizard.h"
#include "usermenus.h"

namespace qv {

void RegisterToolWindows(TQvHost &host) {
  RegisterAddMac(host);
  RegisterWizBody(host);
  RegisterColorChooser(host);
  RegisterColor(host);
  RegisterFontForm(host);
  RegisterSpellCheck(host);
  RegisterURLGrab(host);
  RegisterHPWiz(host);
  RegisterHTMLTags(host);
  RegisterImageBrowser(host);
  RegisterMacros(host);
  RegisterNetscapeError(host);
  RegisterNotePad(host);
  RegisterOptions(host);
  RegisterPlugIn(host);
  RegisterPreview(host);
  RegisterProgress(host);
  RegisterProj(host);
  RegisterSymbol(host);
  RegisterTemplate(host);
  RegisterURLLibrary(host);
  RegisterURLWizard(host);
  RegisterFormWiz(host);
  RegisterJavaWiz(host);
  RegisterTableWiz(host);
  RegisterFileTools(host);
  RegisterIE(host);
  RegisterCSIM(host);
  RegisterObjLib(host);
  // The tip window is made each time it is shown; this binds its command.
  RegisterTipOfTheDay(host);
  // The User menu comes last, once every window exists.
  RegisterUserMenus(host);
}

} // namespace qv
