// The program's message window. It is sized from its text and the font, never
// in fixed pixels: the text wraps (a long word or path breaks anywhere when
// it does not fit), the window stays within most of the screen, and a text
// taller than that scrolls. The text is always plain: messages quote tags
// and file names, which must show as written.
#pragma once
#include <QDialog>
#include <QMessageBox>

class QDialogButtonBox;
class QLabel;
class QTextEdit;

class TQvMessageBox : public QDialog {
  Q_OBJECT
public:
  TQvMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
                QMessageBox::StandardButton defaultButton, QWidget *parent = nullptr);

  QLabel *IconLabel;
  QTextEdit *TextView;
  QDialogButtonBox *Buttons;

  // The button pressed; when the window was closed otherwise (Escape, the
  // title bar), Cancel, else No, else the only button, else Ok.
  QMessageBox::StandardButton Result() const { return m_result; }
  QMessageBox::StandardButton EscapeButton() const { return m_escape; }

protected:
  void changeEvent(QEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  void reject() override;

private:
  // Sizes the text view for the current font and screen.
  void fit();
  QMessageBox::StandardButton m_result;
  QMessageBox::StandardButton m_escape;
};
