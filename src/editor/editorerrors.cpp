#include "editorerrors.h"

QString QvErrorMessage(int code) {
  switch (code) {
  case qvErrNoMemory:
    return QStringLiteral("insufficient memory for requested operation");
  case qvErrRegionTooLarge:
    return QStringLiteral("Region is too large (> 64K)");
  case qvErrTooManyParas:
    return QStringLiteral("Current operation will exceed the maximum number of allowed paragraphs");
  case qvErrJoinTooLong:
    return QStringLiteral("Cannot join paragraphs. New paragraph size exceeds maximum paragraph size");
  case qvErrTextTooLarge:
    return QStringLiteral("Current operation will exceed the maximum editor text size");
  case qvErrParaTooLong:
    return QStringLiteral("Current operation will exceed the maximum paragraph size");
  default:
    return QStringLiteral("Unknown Error condition");
  }
}
