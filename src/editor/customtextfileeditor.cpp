#include "customtextfileeditor.h"

TQvCustomTextFileEditor::TQvCustomTextFileEditor(QWidget *parent) : TQvCustomEditor(parent) {
  AttachTextFile(&m_textFile);
}

TQvCustomTextFileEditor::~TQvCustomTextFileEditor() {
  // Helpers that watch the list (children destroyed after it) let go first.
  emit textGoing();
  AttachTextFile(nullptr);
}

void TQvCustomTextFileEditor::LoadFromFile(const QString &name) { m_textFile.LoadFromFile(name); }

void TQvCustomTextFileEditor::SaveToFile(const QString &name) { m_textFile.SaveToFile(name); }

void TQvCustomTextFileEditor::SetIsOpen(bool open) { m_textFile.SetIsOpen(open); }
