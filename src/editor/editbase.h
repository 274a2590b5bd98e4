// The common bases of the engine's visual controls: TQvBase finds the
// controller whose command processor translates the control's keys;
// TQvEditBase adds the events every editing control reports through.
#pragma once
#include <QColor>
#include <vector>
#include "controller.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <functional>

class QPainter;
class QRect;

class TQvBase : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit TQvBase(QWidget *parent = nullptr);
  ~TQvBase() override;

  // The controller assigned to this control (nullptr when none was set).
  TQvController *Controller() const { return m_controller; }
  void SetController(TQvController *controller) { m_controller = controller; }
  // The controller in use: the assigned one, else the first controller among
  // the children of the control's window, else the application-wide default
  // (see SetDefaultController). Raises ENoControllerAssigned when there is
  // none of these.
  TQvController *ResolvedController() const;

  // An application-wide fallback for controls on windows without a
  // controller (standalone editors, tests). Not set by default.
  static void SetDefaultController(TQvController *controller);
  static TQvController *DefaultController();
  // A controller owned by the application object, created on first use;
  // pass it to SetDefaultController to give every control a controller.
  static TQvController *SharedController();

private:
  QPointer<TQvController> m_controller;
};

class TQvEditBase : public TQvBase {
  Q_OBJECT
public:
  explicit TQvEditBase(QWidget *parent = nullptr);
  ~TQvEditBase() override;

  // After each command that changed the text.
  std::function<void()> OnChange;
  // An error code of a failed editing step; when unassigned the control
  // raises EEditorError instead.
  std::function<void(int &code)> OnError;
  // The caret's line and column when the control posts its status.
  std::function<void(int line, int col)> OnShowStatus;
  // The first line shown changed.
  std::function<void(int topLine)> OnTopLineChanged;
  // A command code of 256 or more reached the control.
  std::function<void(int code)> OnUserCommand;
  // Lets the owner draw a display line itself (rect: the line's row in the
  // viewport); returning true skips the control's own drawing of that line.
  std::function<bool(QPainter &painter, int line, const QRect &rect)> OnDrawLine;
  // Colours the characters of a display line: fills `runs` for characters
  // [from, to) of paragraph `para` (offsets within the paragraph), in order
  // and covering them all; an invalid colour is the text colour. Unset, the
  // line has the text colour. It never changes the text.
  struct ColourRun {
    int from, to;
    QColor color;
  };
  std::function<void(int para, int from, int to, std::vector<ColourRun> &runs)> OnLineColours;

  // Reports a non-zero code through OnError or raises EEditorError.
  void ReportError(int code);

protected:
  void Changed();
};
