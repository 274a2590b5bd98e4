/*
 * Builds the editor by passing its parent widget to the base class.
 */
#include "textfileeditor.h"

TQvTextFileEditor::TQvTextFileEditor(QWidget *parent) : TQvCustomTextFileEditor(parent) {}
TQvTextFileEditor::~TQvTextFileEditor() = default;
