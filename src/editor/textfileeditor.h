// The editor control that document windows hold.
#pragma once
#include "customtextfileeditor.h"

class TQvTextFileEditor : public TQvCustomTextFileEditor {
  Q_OBJECT
public:
  explicit TQvTextFileEditor(QWidget *parent = nullptr);
  ~TQvTextFileEditor() override;
};
