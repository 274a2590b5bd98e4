// The client-side image map editor: open a picture, drag rectangles on it,
// give each a link, and get the IMG and MAP elements as HTML to preview,
// save or copy. It never writes into a document itself.
#pragma once
#include "htmlwriter.h"
#include "toolwindow.h"

#include <QImage>
#include <QRegion>
#include <QVector>

class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QLineEdit;
class QWebEngineView;
class TfCSIM;

// The picture at its own size with the areas as dotted rectangles and the
// rubber band on top. Positions are image pixels.
class TCSIMImageView : public QWidget {
  Q_OBJECT
public:
  explicit TCSIMImageView(TfCSIM *owner);
  // The picture (a null image shows the placeholder and its caption).
  void SetImage(const QImage &image);
  const QImage &Image() const { return m_image; }
  void SetCaption(const QString &caption);
  QString Caption() const { return m_caption; }
  // The areas to draw, in image pixels.
  void SetAreas(const QVector<QRect> &areas);
  // The image pixel under a position of this widget.
  QPoint ToImage(const QPointF &pos) const;
  // The band being dragged, in image pixels (corners as dragged).
  QPoint BandStart() const { return m_start; }
  QPoint BandEnd() const { return m_end; }
  bool Dragging() const { return m_drag; }
  // Paint events received (for tests and the benchmark).
  int PaintCount() const { return m_paints; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

private:
  QRectF toWidget(const QRect &imageRect) const;
  QRegion outline(const QPoint &a, const QPoint &b) const;
  QSize shownSize() const;

  TfCSIM *m_owner;
  QImage m_image;
  QImage m_placeholder;
  QString m_caption;
  QVector<QRect> m_areas;
  QPoint m_start, m_end;
  bool m_pressed = false;
  bool m_drag = false;
  int m_paints = 0;
};

class TfCSIM : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfCSIM(TQvHost &host);

  THTMLWriter HTMLOut;
  QMenuBar *MainMenu;
  QTabWidget *Notebook1;
  QScrollArea *scrPic;
  TCSIMImageView *imgPic;
  QLineEdit *txtMapName, *txtDefURL;
  QPushButton *btnNoHref;
  QLabel *pnlImgName, *pnlImgSize, *pnlImgColors;
  QTableWidget *grdCoord;
  QPlainTextEdit *txtHTML;
  QPushButton *btnSaveHTMLFile, *btnSaveHTMLClip;
  QWidget *pgPreview;
  QWebEngineView *HTMLViewer = nullptr; // made when the preview page is first shown
  QPlainTextEdit *memReadMe;
  QStringList memHTML; // the page the preview renders
  QStatusBar *StatusBar;

  enum Page { pgImage, pgURLs, pgHTML, pgWebPreview, pgReadMe };

  // The image's path as chosen; empty before one is opened.
  QString ImageFileName() const { return m_imageFile; }
  int AreaCount() const { return m_count; }

  void OpenImageClick();
  // Opens an image file; false (with a message naming the file and the
  // reason, and nothing changed) when it cannot be read.
  bool OpenImage(const QString &path);
  // Adds the dragged rectangle from (x1, y1) to (x2, y2) after asking for its link.
  void AddRect(int x1, int y1, int x2, int y2);
  void RefreshHTML();
  void Showpreview();
  void btnNoHrefClick();
  void btnSaveHTMLFileClick();
  void btnSaveHTMLClipClick();
  void ExitItemClick();
  void ShowHint(const QString &text);

  // The areas whose four coordinate cells are whole numbers, as rectangles
  // from (X1, Y1) to (X2, Y2); `bad` gets "row r, column C" of other cells.
  QVector<QRect> ValidAreas(QStringList *bad = nullptr) const;

protected:
  bool event(QEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;

private:
  void TabSet1Click(int index);
  void areasChanged();
  QString title() const;

  QString m_imageFile;
  int m_count = 0;
  bool m_generated = false;
  bool m_filling = false;
};

// Creates the editor and binds Wizards > Client Side Image Map Wizard.
void RegisterCSIM(TQvHost &host);
