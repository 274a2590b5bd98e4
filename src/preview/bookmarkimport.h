// Tools > Import URLs from Netscape: finds the browser's bookmark file
// through "netscape.ini" in the settings folder, opens it as a document and
// collects its links with Grab URLs.
#pragma once
#include <QString>

class TQvHost;
class TfNetscapeError;
class TfProgress;

namespace qv {

// The bookmark file a "File TTTLocation" value names: "~/" is the home
// folder, a relative path is relative to the settings folder.
QString BookmarkFilePath(const QString &value);

void ImportURLsfromNetscape(TQvHost &host, TfProgress &progress, TfNetscapeError &error);

} // namespace qv
