// The About window and the title window shown at start-up.
#pragma once
#include <QDialog>

class QLabel;

class TAboutBox : public QDialog {
  Q_OBJECT
public:
  explicit TAboutBox(QWidget *parent = nullptr);
  QLabel *ProductName, *Version, *Copyright, *Comments;
};

class TfrmTitle : public QDialog {
  Q_OBJECT
public:
  explicit TfrmTitle(QWidget *parent = nullptr);
};
