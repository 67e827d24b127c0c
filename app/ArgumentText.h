#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Arguments are bytes. Most are UTF-8, but a file name need not be, and it must reach the
// file system unchanged. A byte that is not part of valid UTF-8 is kept in the text as a
// lone surrogate, U+DC80..U+DCFF, which valid UTF-8 never yields, so the bytes can be had back.

QString argumentFromBytes(QByteArrayView bytes);

// The bytes `argumentFromBytes` was given.
QByteArray bytesFromArgument(const QString& argument);

// `argument` fit to be shown in a message on a terminal: control characters and kept bytes
// as escapes (\e, \x7f, \xff), so that nothing typed can steer the terminal.
QString shownArgument(const QString& argument);
