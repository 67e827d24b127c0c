#pragma once

#include <QByteArray>
#include <QJsonDocument>

// As QJsonDocument::fromJson, and as fast on a template's text as on any other: Qt's reader
// builds a string holding escapes (every line break of a template is one) a character at a
// time. Anything this reader does not take as it stands (invalid UTF-8, a lone surrogate, a
// control character, deep nesting, a bad number, an error) is left to Qt's reader, so both
// give the same document or the same error.
QJsonDocument readJson(const QByteArray& json, QJsonParseError* error);
