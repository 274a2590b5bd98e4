// The URL scheme the preview window loads pages through. The page being
// previewed is served from memory as UTF-8 HTML, so unsaved edits show, any
// size loads and a page without markup still renders as HTML; every other
// URL of the scheme is a file on disk, so relative images and links resolve
// against the document's folder.
#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace qv {

// The scheme's name ("quorvane").
extern const char kPreviewScheme[];

// Declares the scheme to the browser engine. Must run before the
// application object exists (in main() and in the preview tests' main()).
void RegisterPreviewScheme();

// The URL of the scheme that names the file `path` (absolute).
QUrl PreviewUrl(const QString &path);

} // namespace qv

class TQvPreviewSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
public:
  explicit TQvPreviewSchemeHandler(QObject *parent = nullptr);

  // The page at `path` is `utf8Html`, whatever is on disk there.
  void SetPage(const QString &path, const QByteArray &utf8Html);
  // The file at `path` is read from disk but always served as HTML (decoded
  // as the editor decodes text), whatever its extension.
  void SetHtmlFile(const QString &path);

  void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
  QString m_pagePath;
  QByteArray m_page;
  QString m_htmlPath;
};
