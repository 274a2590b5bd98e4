// The forms wizard: builds the elements of a fill-in form one at a time (the
// form itself, buttons, text fields, options, selection lists or a whole
// sample form) and sends each to the active document or the clipboard.
#pragma once
#include "toolwindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class QWidget;

class TfFormWiz : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfFormWiz(TQvHost &host);

  enum Tab { tabForm, tabSubmit, tabReset, tabTextLine, tabMultiLine, tabOption, tabSelect, tabPredefined };

  QTabBar *TabSet1;
  QStackedWidget *Notebook1;
  QWidget *Panel1;
  // Form
  QComboBox *tMethod;
  QLineEdit *tAction, *tMime;
  QPushButton *btnURLLib;
  // Submit, Reset
  QLineEdit *tSubValue, *tSubName, *tResetValue;
  // TextLine
  QLineEdit *tTextName, *tTextDefault;
  QSpinBox *sTextMax, *sTextSize;
  // MultiLine
  QLineEdit *tMultiName;
  QPlainTextEdit *mMultiText;
  QSpinBox *oMultiLines, *oMultiSize;
  // Option
  QLineEdit *tOptText, *tOptRetVal;
  QCheckBox *oOptCB, *oOptRB;
  QRadioButton *btnLeft, *btnCentre, *btnRight;
  // Select
  QLineEdit *tSelName;
  QSpinBox *oSelLines;
  QCheckBox *oSelMulti;
  QPlainTextEdit *mSel;
  // Predefined
  QPlainTextEdit *mSample;
  QPushButton *btnSampleQuest, *BitBtn1, *btnLoadForm;
  // Commands
  QPushButton *btnToDoc, *btnToClip, *btnCancel, *HelpBtn;
  // The parts of the mock form in Panel1, each jumping to its tab.
  QList<QWidget *> PanelParts;

  static const QString kQuestionnaireAction;

  void ShowWizard();
  void btnToDocClick();
  void btnToClipClick();
  void DoIt();
  void SendTableTag(const QString &start, const QString &end);
  void LoadTable();
  void btnLoadFormClick();
  void SelectTab(int index);

  void doTableTag();
  void doSubmitTag();
  void doResetTag();
  void doTextTag();
  void doMultiTag();
  void doOptionTag();
  void doSelectTag();
  void doSample();

  // The start texts of the generators, as the fields stand.
  QString FormStart() const;
  QString SubmitStart() const;
  QString ResetStart() const;
  QString TextStart() const;
  QString MultiStart() const;
  QString OptionStart() const;
  QString SelectStart() const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // Writes an element with inner text generated between its tags (text
  // area, selection list) as one undo step, in front of any selection.
  void sendWithInner(const QString &start, const QString &inner, const QString &end);
  bool m_toClipboard = false;
};

// Creates the window and binds Wizards > Forms Wizard and its buttons.
void RegisterFormWiz(TQvHost &host);
