/*
 * Converts between the CRLF member form of a multi-line box and the plain lines it shows.
 */
#include "dialogcore/MultiLineText.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kLineBreak = u"\r\n"_s;
}

QString snippetLines(std::initializer_list<QStringView> lines)
{
    QString joined;
    bool first = true;
    for (QStringView line : lines) {
        // The break goes before every line except the first, so nothing follows the last line; an
        // empty list gives an empty string.
        if (!first)
            joined += kLineBreak;
        joined += line;
        first = false;
    }
    return joined;
}

QString memberFormOf(const QString& shownLines)
{
    return QString(shownLines).replace(u'\n', kLineBreak);
}

QString shownFormOf(const QString& memberText)
{
    // Only full CRLF pairs become LF; a lone CR stays as it is.
    return QString(memberText).replace(kLineBreak, u"\n"_s);
}
