#include "tipoftheday.h"

#include "directories.h"
#include "host.h"
#include "modal.h"
#include "registry.h"
#include "savefile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace {
std::function<int(int)> g_random;
}

void TfTipOfTheDay::SetRandomSource(std::function<int(int)> source) { g_random = std::move(source); }

TfTipOfTheDay::TfTipOfTheDay(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fTipOfTheDay"));
  setWindowTitle(QStringLiteral("Tip of the day"));
  auto *layout = new QVBoxLayout(this);
  lTitle = new QLabel(QStringLiteral("Oops..."), this);
  QFont big = lTitle->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.4);
  lTitle->setFont(big);
  layout->addWidget(lTitle);
  lTip = new QLabel(QStringLiteral("Sorry, no tips are available. You can disable this message by unchecking \"Show "
                                   "Tips at Startup\" at the bottom of this dialog. Alternatively, re-install this "
                                   "program."),
                    this);
  lTip->setWordWrap(true);
  lTip->setTextFormat(Qt::PlainText);
  lTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lTip->setMinimumHeight(120);
  layout->addWidget(lTip, 1);
  cbShowTips = new QCheckBox(QStringLiteral("Show Tips at Startup"), this);
  auto *row = new QHBoxLayout;
  row->addWidget(cbShowTips);
  row->addStretch(1);
  bPrevious = new QPushButton(QStringLiteral("Previous Tip"), this);
  bNext = new QPushButton(QStringLiteral("Next Tip"), this);
  bClose = new QPushButton(QStringLiteral("Close"), this);
  bClose->setDefault(true);
  row->addWidget(bPrevious);
  row->addWidget(bNext);
  row->addWidget(bClose);
  layout->addLayout(row);
  connect(bPrevious, &QPushButton::clicked, this, [this] { Step(false); });
  connect(bNext, &QPushButton::clicked, this, [this] { Step(true); });
  connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
  resize(460, 240);

  try {
    m_tips = qv::LineFile::read(qv::dataFile(QStringLiteral("TIPS.TXT"))).lines;
  } catch (const std::exception &) {
    // No tips file: the window keeps its "Oops..." texts.
  }
  if (m_tips.isEmpty()) {
    bPrevious->setEnabled(false);
    bNext->setEnabled(false);
    return;
  }
  const int count = Count();
  const int start = g_random ? g_random(count) : int(QRandomGenerator::global()->bounded(count));
  m_index = qBound(0, start, count - 1);
  Step(true);
}

QString TfTipOfTheDay::TitleFor(const QString &entry) {
  switch (entry.isEmpty() ? u'\0' : entry.at(0).unicode()) {
  case u'!': return QStringLiteral("Today's joke...");
  case u'#': return QStringLiteral("Today's message...");
  case u'\'': return QStringLiteral("Today's quote...");
  case u'?': return QStringLiteral("Did you know...");
  case u'^': return QStringLiteral("Today's tip...");
  default: return QString();
  }
}

QString TfTipOfTheDay::TextFor(const QString &entry) {
  const QString text = entry.mid(1, 255);
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'%' && i + 1 < text.size() && text.at(i + 1) == u's') {
      out += u'\n';
      ++i;
    } else if (c == u'%' && i + 1 < text.size() && text.at(i + 1) == u'%') {
      out += u'%';
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

void TfTipOfTheDay::Step(bool forward) {
  const int count = Count();
  if (count == 0)
    return;
  m_index += forward ? 1 : -1;
  if (m_index < 0)
    m_index = count - 1;
  if (m_index >= count)
    m_index = 0;
  const QString entry = m_tips.at(m_index);
  lTitle->setText(TitleFor(entry));
  lTip->setText(TextFor(entry));
}

void RegisterTipOfTheDay(TQvHost &host) {
  host.Bind(QStringLiteral("TipOfTheDay1"), [&host] {
    TfTipOfTheDay tips(host.MainWidget());
    tips.cbShowTips->setChecked(true);
    qv::execModal(&tips);
    if (!tips.cbShowTips->isChecked())
      host.IniControl().WriteBool(QStringLiteral("Start Options"), QStringLiteral("Tips"), false);
  });
}
