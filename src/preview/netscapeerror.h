// "Bookmark File": explains why the bookmark import found no bookmark file.
#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TQvHost;

class TfNetscapeError : public QDialog {
  Q_OBJECT
public:
  explicit TfNetscapeError(QWidget *parent = nullptr);
  QPlainTextEdit *Memo1;
  QPushButton *OKBtn;
  // The explanation, line by line; the last line names the folder searched.
  static QStringList Lines();

protected:
  void showEvent(QShowEvent *e) override;
};

// Creates the dialog once, hidden, as a child of the main window.
void RegisterNetscapeError(TQvHost &host);
