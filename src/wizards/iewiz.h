// The browser-extensions wizard: inserts a background sound (BGSOUND) or a
// scrolling text (MARQUEE) into the active document. A small player lets
// the user listen to the chosen sound first.
#pragma once
#include "htmlwriter.h"
#include "toolwindow.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
namespace qv {
class SoundPlayer;
}

class TfrmIE : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfrmIE(TQvHost &host);
  ~TfrmIE() override;

  THTMLWriter HTMLWrite;
  QTabWidget *Notebook;
  // Sounds
  QLineEdit *tSound;
  QPushButton *btnBrowse, *btnUpper, *btnLower, *btnSlash;
  QPushButton *btnPlay, *btnPause, *btnStop, *btnRewind;
  QLabel *lblPlayer; // what the player says (a file loaded, an error)
  QSpinBox *spnSoundReps;
  // Marquees
  QLineEdit *tMarquee;
  QRadioButton *btnMScroll, *btnMSlide, *btnMAlternate, *btnMLeft, *btnMRight;
  QSpinBox *spnMarqueeWidth;
  QPushButton *OKBtn, *CancelBtn;

  void btnBrowseClick();
  void btnUpperClick();
  void btnLowerClick();
  void btnSlashClick();
  void OKBtnClick();
  void doSoundTag();
  void doMarqueeTag();
  void CancelBtnClick();
  // The player, made on first use; nullptr before.
  qv::SoundPlayer *Player() const { return m_player.get(); }

private:
  qv::SoundPlayer &player();
  void playerCommand(void (qv::SoundPlayer::*command)());
  std::unique_ptr<qv::SoundPlayer> m_player;
};

// Creates the window and binds Wizards > Internet Explorer Extensions.
void RegisterIE(TQvHost &host);
