#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>

// A multi-line box keeps its text in its member the way the platform's edit control reports
// it: CRLF between lines, nothing after the last. The box itself shows plain lines.

// Joins lines into that member form.
QString snippetLines(std::initializer_list<QStringView> lines);

// The member form of the lines a box shows, and back.
QString memberFormOf(const QString& shownLines);
QString shownFormOf(const QString& memberText);
