// A prompter for tests: answers prompts from a queue and records every prompt
// it was shown, so a test can check the exact wording and never opens a
// real dialog. An unexpected prompt (empty queue) answers Cancel / no file.
#pragma once
#include "prompter.h"

#include <QQueue>
#include <QVariant>

struct Prompt {
  QString kind; // "message", "input", "open", "save"
  QString title;
  QString text;
};

class ScriptedPrompter : public qv::Prompter {
public:
  ScriptedPrompter() { qv::setPrompter(this); }
  ~ScriptedPrompter() override { qv::setPrompter(nullptr); }

  QList<Prompt> shown;
  QQueue<QVariant> answers; // StandardButton (int), QString or QStringList
  bool fontFixedPitchOnly = false; // how the last font dialog was asked for

  QMessageBox::StandardButton message(QWidget *, QMessageBox::Icon, const QString &title, const QString &text,
                                      QMessageBox::StandardButtons buttons, QMessageBox::StandardButton) override {
    shown.append({QStringLiteral("message"), title, text});
    if (!answers.isEmpty())
      return static_cast<QMessageBox::StandardButton>(answers.dequeue().toInt());
    if (buttons & QMessageBox::Ok)
      return QMessageBox::Ok;
    return QMessageBox::Cancel;
  }
  bool input(QWidget *, const QString &title, const QString &label, QString &value) override {
    shown.append({QStringLiteral("input"), title, label});
    if (answers.isEmpty())
      return false;
    const QVariant a = answers.dequeue();
    if (a.isNull())
      return false;
    value = a.toString();
    return true;
  }
  QStringList openFiles(QWidget *, const QString &title, const QString &, const QString &, bool) override {
    shown.append({QStringLiteral("open"), title, QString()});
    return answers.isEmpty() ? QStringList() : answers.dequeue().toStringList();
  }
  QString saveFile(QWidget *, const QString &title, const QString &, const QString &) override {
    shown.append({QStringLiteral("save"), title, QString()});
    return answers.isEmpty() ? QString() : answers.dequeue().toString();
  }

  QString folder(QWidget *, const QString &title, const QString &) override {
    shown.append({QStringLiteral("folder"), title, QString()});
    return answers.isEmpty() ? QString() : answers.dequeue().toString();
  }
  // Answer with a QColor, or a null QVariant for Cancel.
  bool color(QWidget *, const QString &title, QColor &value) override {
    shown.append({QStringLiteral("color"), title, QString()});
    if (answers.isEmpty())
      return false;
    const QVariant a = answers.dequeue();
    if (a.isNull())
      return false;
    value = a.value<QColor>();
    return true;
  }
  // Answer with a QFont, or a null QVariant for Cancel.
  bool font(QWidget *, const QString &title, QFont &value, bool fixedPitchOnly) override {
    shown.append({QStringLiteral("font"), title, QString()});
    fontFixedPitchOnly = fixedPitchOnly;
    if (answers.isEmpty())
      return false;
    const QVariant a = answers.dequeue();
    if (a.isNull())
      return false;
    value = a.value<QFont>();
    return true;
  }

  QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
};
