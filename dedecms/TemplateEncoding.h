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
};

// "utf-8", "utf-8-bom", "gb18030", "unknown": the names the command line prints.
QString encodingName(TemplateEncoding encoding);
// The encoding `--encoding` names ("utf-8", "utf8", "gbk", "gb18030", "gb2312", any case).
std::optional<TemplateEncoding> encodingNamed(QStringView name);

// UTF-8 when the bytes are valid UTF-8 (pure ASCII included), GB18030 when they are valid
// GB18030, Unknown otherwise.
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

// Lines as the language server counts them (LF, CRLF and CR), columns in characters.
class TextPositions
{
public:
    // `bytes` must outlive the positions.
    TextPositions(QByteArrayView bytes, TemplateEncoding encoding);
    TextPositions(TextPositions&&) noexcept;
    TextPositions& operator=(TextPositions&&) noexcept;
    ~TextPositions();

    TextPosition at(qsizetype offset) const;

private:
    std::unique_ptr<const LineIndex> m_lines;
    bool m_skipsBom;
};
