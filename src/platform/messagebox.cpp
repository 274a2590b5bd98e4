#include "messagebox.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QtMath>

#include <algorithm>

namespace {

QStyle::StandardPixmap iconPixmap(QMessageBox::Icon icon) {
  switch (icon) {
  case QMessageBox::Information: return QStyle::SP_MessageBoxInformation;
  case QMessageBox::Warning: return QStyle::SP_MessageBoxWarning;
  case QMessageBox::Critical: return QStyle::SP_MessageBoxCritical;
  case QMessageBox::Question: return QStyle::SP_MessageBoxQuestion;
  default: return QStyle::SP_CustomBase;
  }
}

QMessageBox::StandardButton escapeOf(QMessageBox::StandardButtons buttons) {
  for (QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort, QMessageBox::Close})
    if (buttons & b)
      return b;
  // The only button, else Ok.
  const uint bits = uint(buttons.toInt());
  if (bits && !(bits & (bits - 1)))
    return QMessageBox::StandardButton(bits);
  return buttons & QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::NoButton;
}

} // namespace

TQvMessageBox::TQvMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text,
                             QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                             QWidget *parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("MessageBox"));
  setWindowTitle(title);
  if (buttons == QMessageBox::NoButton)
    buttons = QMessageBox::Ok;
  m_escape = escapeOf(buttons);
  m_result = m_escape;

  auto *layout = new QGridLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  IconLabel = new QLabel(this);
  IconLabel->setObjectName(QStringLiteral("IconLabel"));
  const QStyle::StandardPixmap sp = iconPixmap(icon);
  if (sp != QStyle::SP_CustomBase) {
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    IconLabel->setPixmap(style()->standardIcon(sp, nullptr, this).pixmap(size, size));
  } else {
    IconLabel->hide();
  }
  layout->addWidget(IconLabel, 0, 0, Qt::AlignTop);

  TextView = new QTextEdit(this);
  TextView->setObjectName(QStringLiteral("TextView"));
  TextView->setReadOnly(true);
  TextView->setPlainText(text);
  TextView->setFrameShape(QFrame::NoFrame);
  TextView->setFocusPolicy(Qt::NoFocus);
  TextView->setTextInteractionFlags(Qt::TextSelectableByMouse);
  TextView->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  TextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TextView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The text reads as part of the window, not as an input field.
  QPalette pal = TextView->palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::Window));
  TextView->setPalette(pal);
  layout->addWidget(TextView, 0, 1);

  Buttons = new QDialogButtonBox(QDialogButtonBox::StandardButtons(buttons.toInt()), Qt::Horizontal, this);
  Buttons->setObjectName(QStringLiteral("Buttons"));
  layout->addWidget(Buttons, 1, 0, 1, 2);
  connect(Buttons, &QDialogButtonBox::clicked, this, [this](QAbstractButton *b) {
    m_result = QMessageBox::StandardButton(int(Buttons->standardButton(b)));
    done(int(m_result));
  });
  QPushButton *def = defaultButton != QMessageBox::NoButton
                         ? Buttons->button(QDialogButtonBox::StandardButton(int(defaultButton)))
                         : nullptr;
  if (!def)
    for (QAbstractButton *b : Buttons->buttons()) {
      const auto role = Buttons->buttonRole(b);
      if (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole) {
        def = qobject_cast<QPushButton *>(b);
        break;
      }
    }
  if (def) {
    def->setDefault(true);
    def->setFocus();
  }
  fit();
}

void TQvMessageBox::fit() {
  QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect avail = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
  const QFontMetrics fm(TextView->font());
  // Measured on a copy: the view lays out its own document at its own width.
  QTextDocument probe;
  probe.setDefaultFont(TextView->font());
  probe.setDefaultTextOption(TextView->document()->defaultTextOption());
  probe.setDocumentMargin(TextView->document()->documentMargin());
  probe.setPlainText(TextView->toPlainText());
  QTextDocument *doc = &probe;

  // What the window needs beside the text: its margins and the icon.
  const QMargins m = layout()->contentsMargins();
  int chrome = m.left() + m.right();
  if (!IconLabel->isHidden())
    chrome += IconLabel->sizeHint().width() + std::max(0, static_cast<QGridLayout *>(layout())->horizontalSpacing());
  // Lines of about sixty characters read well; the window takes at most
  // three quarters of the screen's width and two thirds of its height.
  const int widest = std::max(fm.averageCharWidth() * 10, avail.width() * 3 / 4 - chrome);
  const int wrap = std::min(fm.averageCharWidth() * 60, widest);
  doc->setTextWidth(-1);
  const int natural = qCeil(doc->size().width());
  int width = std::min(natural, wrap);
  doc->setTextWidth(width);
  const int height = qCeil(doc->size().height());
  const int tallest =
      std::max(fm.lineSpacing() * 3, avail.height() * 2 / 3 - Buttons->sizeHint().height() - m.top() - m.bottom());
  if (height <= tallest) {
    TextView->setFixedSize(width, height);
  } else {
    // Scrolls: the same wrapping width, and the scroll bar beside it.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, TextView);
    TextView->setFixedSize(width + bar, tallest);
  }
}

void TQvMessageBox::changeEvent(QEvent *e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
    fit();
}

void TQvMessageBox::showEvent(QShowEvent *e) {
  fit(); // the screen is known now
  QDialog::showEvent(e);
}

void TQvMessageBox::keyPressEvent(QKeyEvent *e) {
  if (e->matches(QKeySequence::Copy)) {
    QString selected = TextView->textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, u'\n');
    QGuiApplication::clipboard()->setText(selected.isEmpty() ? TextView->toPlainText() : selected);
    return;
  }
  QDialog::keyPressEvent(e);
}

void TQvMessageBox::reject() {
  m_result = m_escape;
  QDialog::reject();
}
