#pragma once

#include <QByteArray>
#include <QString>

// `Quarnel --check --fix`: a template rewritten with its certain fixes. The checker's edits
// replace bytes and touch nothing else, so the encoding and line breaks stay as they were.

// Replaces the contents of `path` with `bytes` atomically: written to a temporary file in
// the same folder and renamed over it, so a reader sees the old text or the new one, never
// a part; its permissions are kept. False, with `error` set, when that failed: the file is
// then unchanged.
bool rewriteFile(const QString& path, const QByteArray& bytes, QString* error);
