#pragma once

#include "dedecms/TemplateParser.h"

#include <QByteArray>

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The encodings DedeCMS sites keep templates in, decided from the bytes, and the way from a
// byte offset to a line and column of the decoded text.

enum class TemplateEncoding
{
    Utf8,
    Utf8Bom, // UTF-8 starting with EF BB BF
    Gb18030, // GBK and its superset GB18030
    Unknown, // neither: the file is not read
    Utf16,   // recognised (a byte order mark or the pattern of NUL bytes), not read
    Utf32,   // likewise
};

// True for the encodings templates are read in: UTF-8 (with or without BOM) and GB18030.
bool isReadable(TemplateEncoding encoding);

// "utf-8", "utf-8-bom", "gb18030", "utf-16", "utf-32", "unknown": the names the command
// line prints.
QString encodingName(TemplateEncoding encoding);
// The encoding `--encoding` names ("utf-8", "utf8", "gbk", "gb18030", "gb2312", any case).
std::optional<TemplateEncoding> encodingNamed(QStringView name);

// UTF-16 or UTF-32 when the bytes start with their byte order mark or show their pattern of
// NUL bytes (markup is mostly ASCII, so every second or fourth byte is NUL); otherwise UTF-8
// when the bytes are valid UTF-8 (pure ASCII included), GB18030 when they are valid GB18030,
// Unknown otherwise. UTF-16 text is often valid GB18030 too, so it is looked for first.
TemplateEncoding detectEncoding(QByteArrayView bytes);
// True when `bytes` are entirely valid in `encoding` (a forced encoding is checked too).
bool isValidIn(QByteArrayView bytes, TemplateEncoding encoding);

QString decodeBytes(QByteArrayView bytes, TemplateEncoding encoding);

// The length in bytes of the character starting at `offset` (1 for a byte that starts none).
qsizetype characterLengthAt(QByteArrayView bytes, qsizetype offset, TemplateEncoding encoding);

// 1-based line and column; the column counts characters (code points) of the decoded text,
// a byte order mark not included.
struct TextPosition
{
    qsizetype line = 1;
    qsizetype column = 1;
    friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

class LineIndex;
class LineCursor;

// Lines as the language server counts them (LF, CRLF and CR), columns in characters.
class TextPositions
{
public:
    // `bytes` must outlive the positions.
    TextPositions(QByteArrayView bytes, TemplateEncoding encoding);
    TextPositions(TextPositions&&) noexcept;
    TextPositions& operator=(TextPositions&&) noexcept;
    ~TextPositions();

    // Cheapest for offsets asked in increasing order (tags, diagnostics): one on the line of
    // the one before is counted on from it.
    TextPosition at(qsizetype offset) const;

private:
    std::unique_ptr<const LineIndex> m_lines;
    std::unique_ptr<LineCursor> m_cursor; // on m_lines
    bool m_skipsBom;
};
