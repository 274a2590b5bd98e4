#include "previewscheme.h"

#include "savefile.h"
#include "textcodec.h"

#include <QBuffer>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace qv {

const char kPreviewScheme[] = "quorvane";

void RegisterPreviewScheme() {
  if (QWebEngineUrlScheme::schemeByName(kPreviewScheme).name() == kPreviewScheme)
    return;
  QWebEngineUrlScheme scheme(kPreviewScheme);
  // A host part makes the scheme hierarchical, so relative URLs resolve.
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Local like file: pages of the web cannot reach it; its pages may load
  // local content.
  scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl PreviewUrl(const QString &path) {
  QUrl url;
  url.setScheme(QString::fromLatin1(kPreviewScheme));
  url.setHost(QStringLiteral("local"));
  url.setPath(path);
  return url;
}

} // namespace qv

TQvPreviewSchemeHandler::TQvPreviewSchemeHandler(QObject *parent) : QWebEngineUrlSchemeHandler(parent) {}

void TQvPreviewSchemeHandler::SetPage(const QString &path, const QByteArray &utf8Html) {
  m_pagePath = path;
  m_page = utf8Html;
}

void TQvPreviewSchemeHandler::SetHtmlFile(const QString &path) { m_htmlPath = path; }

void TQvPreviewSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job) {
  const QString path = job->requestUrl().path();
  static const QByteArray kHtml = QByteArrayLiteral("text/html;charset=utf-8");
  auto reply = [job](const QByteArray &type, const QByteArray &bytes) {
    auto *buffer = new QBuffer(job);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    job->reply(type, buffer);
  };
  if (!m_pagePath.isEmpty() && path == m_pagePath) {
    reply(kHtml, m_page);
    return;
  }
  QByteArray bytes;
  try {
    // Only regular files: a FIFO or device would block the program.
    bytes = qv::readFileBytes(path);
  } catch (const EQvError &) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  if (!m_htmlPath.isEmpty() && path == m_htmlPath) {
    qsizetype body = 0;
    const qv::TextFormat format = qv::detectFormat(bytes, &body);
    reply(kHtml, qv::decode(QByteArrayView(bytes).sliced(body), format.encoding).toUtf8());
    return;
  }
  static const QMimeDatabase db;
  reply(db.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1(), bytes);
}
