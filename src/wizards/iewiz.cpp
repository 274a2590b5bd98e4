/*
 * Builds the two-tab browser-extensions window and turns its fields into a tag inserted into the
 * active document. The Sounds tab has a path field with case and slash helpers, a repetition count
 * and player buttons. The Marquees tab picks behaviour, direction and a width percentage. The
 * player is made lazily, only when Browse loads an existing file, and the transport buttons do
 * nothing until it holds a file name. "To Document" picks the tag by the current tab, builds it
 * through the HTMLWrite member, passes it to Host().InsertTag with an empty end text and closes
 * the window.
 */
#include "iewiz.h"

#include "host.h"
#include "prompter.h"
#include "sound.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

namespace {
// Makes a push button owned by parent; an empty hint leaves the button with no tooltip.
QPushButton *button(const QString &text, QWidget *parent, const QString &hint = QString()) {
  auto *b = new QPushButton(text, parent);
  b->setToolTip(hint);
  return b;
}
} // namespace

TfrmIE::TfrmIE(TQvHost &host)
    : TQvToolWindow(host, QStringLiteral("frmIE"), QStringLiteral("IE Extensions")) {
  setWindowTitle(QStringLiteral("Microsoft Internet Explorer Extensions"));
  HTMLWrite.Filename = QStringLiteral("quor.ctl");
  // An empty set replaces the writer's default {erErrors, erWarnings}.
  HTMLWrite.Errors = THTMLErrorSet();

  Notebook = new QTabWidget(this);

  // --- Sounds ---
  auto *sounds = new QWidget;
  tSound = new QLineEdit(sounds);
  tSound->setToolTip(QStringLiteral("Enter a path to your sound file or use the Browser"));
  btnBrowse = button(QStringLiteral("&Browse ..."), sounds, QStringLiteral("Browse for a Sound File"));
  btnUpper = button(QStringLiteral("&UpperCase"), sounds);
  btnLower = button(QStringLiteral("&LowerCase"), sounds);
  btnSlash = button(QStringLiteral("Change &\\ to /"), sounds);
  btnPlay = button(QStringLiteral("Play"), sounds, QStringLiteral("Play the sound"));
  btnPause = button(QStringLiteral("Pause"), sounds, QStringLiteral("Pause the sound"));
  btnStop = button(QStringLiteral("Stop"), sounds, QStringLiteral("Stop the sound"));
  btnRewind = button(QStringLiteral("Rewind"), sounds, QStringLiteral("Back to the start"));
  lblPlayer = new QLabel(sounds);
  lblPlayer->setWordWrap(true);
  spnSoundReps = new QSpinBox(sounds);
  // The box takes any int, but doSoundTag narrows it to a byte, so 300 goes in as 44 and -1 as
  // 255.
  spnSoundReps->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  spnSoundReps->setValue(1);
  spnSoundReps->setToolTip(QStringLiteral("No of Repetitions (0 for Infinite)"));
  auto *soundRow = new QHBoxLayout;
  soundRow->addWidget(tSound, 1);
  soundRow->addWidget(btnBrowse);
  auto *caseRow = new QHBoxLayout;
  for (QPushButton *b : {btnUpper, btnLower, btnSlash})
    caseRow->addWidget(b);
  caseRow->addStretch(1);
  auto *playerRow = new QHBoxLayout;
  for (QPushButton *b : {btnPlay, btnPause, btnStop, btnRewind})
    playerRow->addWidget(b);
  playerRow->addStretch(1);
  auto *sl = new QFormLayout(sounds);
  sl->addRow(QStringLiteral("Sound File"), soundRow);
  sl->addRow(QString(), caseRow);
  sl->addRow(QString(), playerRow);
  sl->addRow(QString(), lblPlayer);
  sl->addRow(QStringLiteral("No of Repetitions"), spnSoundReps);
  Notebook->addTab(sounds, QStringLiteral("Sounds"));

  // --- Marquees ---
  auto *marquees = new QWidget;
  tMarquee = new QLineEdit(QStringLiteral("Quorvane Pro Sample Text"), marquees);
  tMarquee->setToolTip(QStringLiteral("Enter the text to scroll"));
  auto *behaviour = new QGroupBox(QStringLiteral("Behaviour"), marquees);
  btnMScroll = new QRadioButton(QStringLiteral("Scroll"), behaviour);
  btnMSlide = new QRadioButton(QStringLiteral("Slide"), behaviour);
  btnMAlternate = new QRadioButton(QStringLiteral("Alternate"), behaviour);
  btnMScroll->setChecked(true);
  auto *bl = new QVBoxLayout(behaviour);
  for (QRadioButton *b : {btnMScroll, btnMSlide, btnMAlternate})
    bl->addWidget(b);
  auto *direction = new QGroupBox(QStringLiteral("Direction"), marquees);
  btnMLeft = new QRadioButton(QStringLiteral("Left"), direction);
  btnMRight = new QRadioButton(QStringLiteral("Right"), direction);
  btnMLeft->setChecked(true);
  auto *dl = new QVBoxLayout(direction);
  dl->addWidget(btnMLeft);
  dl->addWidget(btnMRight);
  spnMarqueeWidth = new QSpinBox(marquees);
  // doMarqueeTag passes this value negated as the marquee width, so 100 goes in as -100.
  spnMarqueeWidth->setRange(1, 100);
  spnMarqueeWidth->setSingleStep(5);
  spnMarqueeWidth->setValue(100);
  auto *groups = new QHBoxLayout;
  groups->addWidget(behaviour);
  groups->addWidget(direction);
  auto *ml = new QFormLayout(marquees);
  ml->addRow(QStringLiteral("Marquee Text"), tMarquee);
  ml->addRow(groups);
  ml->addRow(QStringLiteral("Percentage of Screen Width to Use"), spnMarqueeWidth);
  Notebook->addTab(marquees, QStringLiteral("Marquees"));

  OKBtn = button(QStringLiteral("To &Document"), this);
  OKBtn->setDefault(true);
  CancelBtn = button(QStringLiteral("&Close"), this);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(Notebook, 1);
  layout->addLayout(buttons);

  // Only Browse and To Document run inside Guarded; the other handlers are called directly.
  connect(btnBrowse, &QPushButton::clicked, this, [this] { Guarded([this] { btnBrowseClick(); }); });
  connect(btnUpper, &QPushButton::clicked, this, [this] { btnUpperClick(); });
  connect(btnLower, &QPushButton::clicked, this, [this] { btnLowerClick(); });
  connect(btnSlash, &QPushButton::clicked, this, [this] { btnSlashClick(); });
  // The four transport buttons share playerCommand with a member pointer, so one check covers them
  // all.
  connect(btnPlay, &QPushButton::clicked, this, [this] { playerCommand(&qv::SoundPlayer::play); });
  connect(btnPause, &QPushButton::clicked, this, [this] { playerCommand(&qv::SoundPlayer::pause); });
  connect(btnStop, &QPushButton::clicked, this, [this] { playerCommand(&qv::SoundPlayer::stop); });
  connect(btnRewind, &QPushButton::clicked, this, [this] { playerCommand(&qv::SoundPlayer::rewind); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { Guarded([this] { OKBtnClick(); }); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  SetKeepOnTop(true);
}

TfrmIE::~TfrmIE() = default;

// The first call creates the player and routes its errors to lblPlayer; later calls return that
// same instance. btnBrowseClick is the only caller, so no player exists until a real file has been
// chosen.
qv::SoundPlayer &TfrmIE::player() {
  if (!m_player) {
    m_player = qv::createSoundPlayer(this);
    m_player->onError = [this](const QString &text) { lblPlayer->setText(text); };
  }
  return *m_player;
}

// Reads m_player directly rather than calling player(), so pressing Play without a file never
// creates a player. It also refuses a player whose file name is empty.
void TfrmIE::playerCommand(void (qv::SoundPlayer::*command)()) {
  if (!m_player || m_player->fileName().isEmpty()) {
    lblPlayer->setText(QStringLiteral("Choose a sound file with Browse to play it."));
    return;
  }
  // Clears the label so a hint or error from an earlier press does not linger after a successful
  // command.
  lblPlayer->clear();
  (m_player.get()->*command)();
}

void TfrmIE::btnBrowseClick() {
  const QStringList files = qv::prompter().openFiles(
      this, QStringLiteral("Open a Sound File"), QString(),
      QStringLiteral("All Sound Files (*.au *.wav);;Wave Files (*.wav);;Audio Files (*.au);;All Files (*)"), false);
  // An empty list means the dialog was cancelled; the field and the player stay as they were.
  if (files.isEmpty())
    return;
  tSound->setText(files.first()); // the path as chosen: names keep their case
  // The field takes any chosen path, but only an existing regular file is loaded. For any other
  // path the player keeps its previous file.
  if (QFileInfo(files.first()).isFile()) {
    lblPlayer->setText(QStringLiteral("Loaded ") + QFileInfo(files.first()).fileName());
    player().open(files.first());
  }
}

void TfrmIE::btnUpperClick() { tSound->setText(tSound->text().toUpper()); }
void TfrmIE::btnLowerClick() { tSound->setText(tSound->text().toLower()); }
// Replaces every backslash, so "snd\a.wav" becomes "snd/a.wav".
void TfrmIE::btnSlashClick() { tSound->setText(tSound->text().replace(u'\\', u'/')); }

void TfrmIE::doSoundTag() {
  // Commits text still being typed in the box so it counts as the value.
  spnSoundReps->interpretText();
  // The repetition count goes in as a byte: 256 becomes 0, that is endless.
  Host().InsertTag(HTMLWrite.BGSound(tSound->text(), uint8_t(spnSoundReps->value())), QString());
}

void TfrmIE::doMarqueeTag() {
  spnMarqueeWidth->interpretText();
  // Slide is checked first, then Alternate, and Scroll is the fallback. The radio buttons in one
  // group box are exclusive.
  const TMarqueeBehaviour behaviour = btnMSlide->isChecked()       ? mbSlide
                                      : btnMAlternate->isChecked() ? mbAlternate
                                                                   : mbScroll;
  const TMarqueeDirection direction = btnMRight->isChecked() ? mdRight : mdLeft;
  // Only text, width, behaviour and direction come from the form. The other arguments are fixed:
  // no alignment, height 20, zero spacing, scroll amount 5, delay 1, loop 0, and kHTMLNoColor to
  // leave the colour out.
  Host().InsertTag(HTMLWrite.Marquee(tMarquee->text(), maNone, 20, -spnMarqueeWidth->value(), 0, 0, 5, 1, behaviour,
                                     direction, 0, kHTMLNoColor),
                   QString());
}

void TfrmIE::OKBtnClick() {
  // Index 0 is the Sounds tab, added first; any other index builds a marquee.
  if (Notebook->currentIndex() == 0)
    doSoundTag();
  else
    doMarqueeTag();
  // An exception from the writer leaves before this line, so on failure the window stays open with
  // its fields.
  close();
}

void TfrmIE::CancelBtnClick() { close(); }

void RegisterIE(TQvHost &host) {
  // The window is created once at registration. The bound action only shows, raises and activates
  // that same instance, so field contents persist between uses.
  auto *w = new TfrmIE(host);
  host.Bind(QStringLiteral("InternetExplorerExtensions1"), [w] {
    w->show();
    w->raise();
    w->activateWindow();
  });
}
