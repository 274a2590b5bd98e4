// The find and replace dialogs of the document windows. Both stay open
// beside the document (not modal) and report their buttons as signals.
#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFindDialog : public QDialog {
  Q_OBJECT
public:
  explicit TFindDialog(QWidget *parent = nullptr);
  QLineEdit *FindText;
  QPushButton *btnFind;
signals:
  void find(const QString &text);
};

class TReplaceDialog : public QDialog {
  Q_OBJECT
public:
  explicit TReplaceDialog(QWidget *parent = nullptr);
  QLineEdit *FindText, *ReplaceText;
  QCheckBox *cbMatchCase, *cbWholeWord;
  QPushButton *btnReplace, *btnReplaceAll;
  // The editor's option bits for a Replace (or Replace All) press.
  int Options(bool replaceAll) const;
signals:
  void replace(const QString &findText, const QString &replaceText, int options);
};
