#include "prompter.h"

#include "messagebox.h"
#include "modal.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>

namespace qv {

void Prompter::info(QWidget *parent, const QString &title, const QString &text) {
  message(parent, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void Prompter::error(QWidget *parent, const QString &title, const QString &text) {
  message(parent, QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton Prompter::ask(QWidget *parent, const QString &title, const QString &text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton) {
  return message(parent, QMessageBox::Question, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton QtPrompter::message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                                const QString &text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) {
  TQvMessageBox box(icon, title, text, buttons, defaultButton, parent);
  qv::execModal(&box);
  return box.Result();
}

bool QtPrompter::input(QWidget *parent, const QString &title, const QString &label, QString &value) {
  bool ok = false;
  const QString v = QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
  if (ok)
    value = v;
  return ok;
}

QStringList QtPrompter::openFiles(QWidget *parent, const QString &title, const QString &dir, const QString &filter,
                                  bool multiple) {
  if (multiple)
    return QFileDialog::getOpenFileNames(parent, title, dir, filter);
  const QString f = QFileDialog::getOpenFileName(parent, title, dir, filter);
  return f.isEmpty() ? QStringList() : QStringList{f};
}

QString QtPrompter::saveFile(QWidget *parent, const QString &title, const QString &path, const QString &filter) {
  return QFileDialog::getSaveFileName(parent, title, path, filter);
}

namespace {
Prompter *g_installed = nullptr;
}

Prompter &prompter() {
  static QtPrompter real;
  return g_installed ? *g_installed : real;
}

void setPrompter(Prompter *p) { g_installed = p; }


QString QtPrompter::folder(QWidget *parent, const QString &title, const QString &dir) {
  return QFileDialog::getExistingDirectory(parent, title, dir);
}

bool QtPrompter::color(QWidget *parent, const QString &title, QColor &value) {
  const QColor c = QColorDialog::getColor(value, parent, title);
  if (!c.isValid())
    return false;
  value = c;
  return true;
}

bool QtPrompter::font(QWidget *parent, const QString &title, QFont &value, bool fixedPitchOnly) {
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, value, parent, title,
                                       fixedPitchOnly ? QFontDialog::MonospacedFonts : QFontDialog::FontDialogOptions());
  if (ok)
    value = f;
  return ok;
}

} // namespace qv
