// The body wizard: composes a BODY tag with a background image and five page
// colours, previews a small sample page in them, and inserts the tag into the
// active document, offering to replace a BODY tag it already has.
#pragma once
#include "toolwindow.h"

#include <QLineEdit>
#include <QUrl>

class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWebEngineView;

// A colour number field: holds a signed 32-bit number, shown as the last six
// digits of its upper-case hexadecimal form; only hexadecimal digits can be
// typed. Leaving the field shows the typed number with its leading zeros.
class TQvColorField : public QLineEdit {
  Q_OBJECT
public:
  explicit TQvColorField(QWidget *parent = nullptr);
  qint32 Value() const { return m_value; }
  void SetValue(qint32 v);
  // Adds `delta` with the wrap-around of a 32-bit number (no range check).
  void StepBy(qint32 delta);
  static QString Shown(qint32 v);

signals:
  void valueEdited();

private:
  qint32 m_value = 0;
};

// The up and down arrows beside a colour field: each click adds or takes 64.
class TQvColorSpinner : public QWidget {
  Q_OBJECT
public:
  TQvColorSpinner(TQvColorField *field, QWidget *parent = nullptr);
  QToolButton *btnUp, *btnDown;
  static constexpr int kStep = 64;

signals:
  void stepped();
};

class TfWizBody : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfWizBody(TQvHost &host);

  QLineEdit *tImage;
  QPushButton *btnBrowse, *btnUpper, *btnLower, *btnSlash;
  TQvColorField *tBGCOLOR, *tText, *tLink, *tVLink, *tALink;
  TQvColorSpinner *sBG, *sTC, *sLC, *sVC, *sAC;
  QPlainTextEdit *Memo1;
  QWebEngineView *prevHTML = nullptr; // made when the window is first shown
  QPushButton *btnPreview, *OKBtn, *CancelBtn;

  static const QString kMediaFilter; // "desc|pattern" form

  void ShowIt();
  QString BodyTag() const;
  void RedoMemo();
  void RestoreSample();
  void UpdateHTML();
  void btnPreviewClick() { UpdateHTML(); }
  void btnBrowseClick();
  void btnUpperClick();
  void btnLowerClick();
  void btnSlashClick();
  void OKBtnClick();

  // What the preview was last given, and the base URL local images resolve against.
  QString PreviewHtml() const { return m_previewHtml; }
  QUrl PreviewBase() const { return m_previewBase; }
  int PreviewCount() const { return m_previewCount; }

protected:
  void showEvent(QShowEvent *e) override;
  void changeEvent(QEvent *e) override;

private:
  QWidget *m_previewHost;
  QString m_previewHtml;
  QUrl m_previewBase;
  int m_previewCount = 0;
};

// Creates the window and binds Wizards > Body Wizard and Insert > Body Wizard.
void RegisterWizBody(TQvHost &host);
