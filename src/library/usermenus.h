// The User menu: one item per line of "usermenu.dat" in the data directory
// (menu text, start text and end text separated by TABs). The items are
// made once at start-up; a click reads the file again, so editing a line
// changes what its item inserts.
#pragma once
#include <QString>

class QAction;
class QMenu;
class TQvHost;

// Appends an item "n. &text" for each line n (from 0) of the file; nothing
// when the file does not exist.
void LoadUserMenus(TQvHost &host, QMenu *menu);
// Inserts the pair of the line the item's caption numbers.
void InsertUserTag(TQvHost &host, QAction *item);
// Fills the main window's User menu.
void RegisterUserMenus(TQvHost &host);
