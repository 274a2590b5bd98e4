// The main window's own menu items (everything but the tag catalogue) as
// data: which menu, caption, action name, shortcut, hint and icon. The main window
// builds its menus from these rows and the catalogue; every action starts
// disabled until a handler is bound to its name (TQvHost::Bind).
#pragma once
#include <span>

namespace qv {

enum MenuRowFlag : unsigned {
  mrNone = 0,
  mrSeparator = 1, // a separator line; only the menu path counts
  mrCheckable = 2,
  mrChecked = 4,   // checkable and ticked at first
  mrHidden = 8,    // present but not shown (items kept for stored settings)
  mrNoMenu = 16,   // an action with a shortcut but no menu item
  mrCatalogue = 32, // the tag catalogue's items of this menu go here
  mrSubmenu = 64,  // opens the submenu named by `name` (menu path + "/" + name)
};

struct MenuRow {
  const char *menuPath; // "File", "Edit/Goto": top menu, then submenus
  const char *caption;  // with its "&" accelerator mark
  const char *name;     // the action's object name, the name Bind uses
  const char *shortcut; // portable key text, "" for none
  const char *hint;     // the status line hint
  unsigned flags;
  const char *icon = ""; // icon theme name where the item has a standard meaning
};

// Every row, in menu order.
std::span<const MenuRow> menuRows();

// Top menus in menu-bar order, with their captions.
struct TopMenu {
  const char *name;
  const char *caption;
};
std::span<const TopMenu> topMenus();

} // namespace qv
