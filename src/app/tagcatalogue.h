// The table of tag commands: every Insert menu item, Shortcuts item and
// toolbar button that puts markup into the active document, plus the
// commands of those menus that open another window. The main window builds
// its menus and toolbars from this table and runs every entry through one
// handler, so the texts live in one place.
#pragma once
#include <QString>
#include <span>

namespace qv {

enum class TagKind {
  Fixed,       // InsertTag(start, end)
  BySelection, // (start, end) with a selection, (startNoSel, endNoSel) without
  MailToMe,    // built from the user's settings and the clock
  SendMailToMe,
  HomePageLink,
  CompanyName,
  LastUpdated,
  Command,     // runs the menu command named by `command` (its own name, or
               // another item's whose action it mirrors)
};

struct TagCommand {
  const char *menuPath;   // "Insert/Font Styles": top menu, then submenus
  const char *caption;    // menu caption with its "&" accelerator mark
  const char *name;       // object name of the action
  const char *shortcut;   // portable key text, "" for none
  const char *toolbar;    // "Tags", "Formatting", "Lists", "Tables", "Forms" or ""
  const char *hint;       // toolbar hint / status line hint
  const char *label;      // short toolbar label
  TagKind kind;
  const char *start;
  const char *end;
  const char *startNoSel; // BySelection only
  const char *endNoSel;
  const char *command;    // Command only: the action name it runs
  const char *icon = "";  // icon theme name of the menu item, "" for none;
                          // the tag toolbars keep showing their labels
};

// Every entry, Insert menu first, in menu order.
std::span<const TagCommand> tagCatalogue();

// Menu captions (with accelerators) of the submenus the table names.
QString submenuCaption(const QString &name);

// The placeholder address Insert > Mail To > Simple uses without a selection.
inline constexpr const char *kPlaceholderMail = "name@example.com";

} // namespace qv
