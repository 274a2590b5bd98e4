// Small text helpers the wizards share: file-dialog filters, multi-line
// fields as lines, and texts that carry old-style line breaks.
#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace qv {

// "desc|pattern|desc|pattern" as Qt's "desc (pattern);;..." form: "*.*"
// becomes "*", empty patterns are dropped, letters match in either case,
// and a description that already ends with its patterns in brackets is not
// given them twice.
QString QtFilter(const QString &filter);

// The lines of a multi-line field: a final line break adds no empty line,
// and an empty field has no lines.
QStringList FieldLines(const QString &text);

// A text for display: LF CR (and CR LF) is one line break, a lone CR too.
QString ShownText(const QString &text);

// `name` with `ext` (no dot) appended when its file name has no extension.
QString WithDefaultExtension(const QString &name, const QString &ext);

// Asks a save dialog for a file name with a default extension. When the
// extension was added and a file of that name exists, asks before replacing
// it (the dialog only asked about the name the user typed). Empty when
// cancelled.
QString AskSaveName(QWidget *parent, const QString &title, const QString &path, const QString &filter,
                    const QString &ext);

} // namespace qv
