// The list of links collected from a document by Grab URLs. The URL library
// builds its commands on this window; here it shows the collected anchors.
#pragma once
#include <QWidget>

class QListWidget;

class TfURLGrab : public QWidget {
  Q_OBJECT
public:
  explicit TfURLGrab(QWidget *parent = nullptr);
  QListWidget *lstURLs;
  void Clear();
  void Add(const QString &anchor);
  QStringList Items() const;
};
