// The controller: a non-visual object on a form that owns the command
// processor every editor on that form translates its keys with.
#pragma once
#include "commandtable.h"
#include "editorerrors.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QAbstractButton;
class QWidget;

class EControllerError : public EQvException {
public:
  using EQvException::EQvException;
};

class ENoControllerAssigned : public EControllerError {
public:
  ENoControllerAssigned() : EControllerError(QStringLiteral("No Controller assigned")) {}
};

class TQvController : public QObject {
  Q_OBJECT
public:
  explicit TQvController(QObject *parent = nullptr);
  ~TQvController() override;

  // The processor with the built-in tables ('Default' active). Its two-key
  // state is shared by every editor using this controller.
  TQvCommandProcessor *EntryCommands() const { return m_entryCommands.get(); }

  // The first controller among the children of `widget`'s window (direct
  // children first); ENoControllerAssigned when there is none.
  static TQvController *FindForWidget(const QWidget *widget);

  // Settings kept for other kinds of controls; the editor does not use them.
  int Epoch = 1900;
  QPointer<QAbstractButton> BtnCancel;
  QPointer<QAbstractButton> BtnHelp;
  QPointer<QAbstractButton> BtnRestore;
  // Timers that controls register with the controller; only held here.
  QList<QObject *> TimerPool;

signals:
  void OnError(QObject *sender, quint16 errorCode, const QString &message);
  void OnDelayNotify(QObject *sender, quint16 notifyCode);
  void OnIsSpecialControl(QObject *sender, QWidget *control, bool &special);
  void OnPostEdit(QObject *sender, QWidget *oldField, QWidget *newField);
  void OnPreEdit(QObject *sender, QWidget *oldField, QWidget *newField);
  void OnTimerTrigger(QObject *sender, int handle, int interval, qint64 elapsed);

private:
  std::unique_ptr<TQvCommandProcessor> m_entryCommands;
};
