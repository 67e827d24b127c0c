#pragma once

#include "dedecms/TemplateEncoding.h"
#include "dedecms/TemplateParser.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

// The rules a template switches off for a part of itself:
// `<!-- quarnel-disable CODE... -->` up to `<!-- quarnel-enable CODE... -->` (no code: every
// rule), and `<!-- quarnel-disable-next-line CODE... -->` for the line after the comment.
// Only HTML comments count: the same text inside an attribute value (of an HTML tag or a
// DedeCMS tag) or a script is not a comment. Found in one pass over the text.
class InlineConfig
{
public:
    InlineConfig() = default;
    InlineConfig(QByteArrayView text, TemplateEncoding encoding);

    bool suppresses(QByteArrayView code, qsizetype offset) const;

    // A code written in a comment that names no rule.
    struct UnknownCode
    {
        ByteSpan span;
        QByteArray code;
    };
    const QList<UnknownCode>& unknownCodes() const { return m_unknownCodes; }

private:
    struct State
    {
        qsizetype offset; // from here on
        QSet<QByteArray> off;
    };
    QList<State> m_states; // by offset
    QHash<qsizetype, QSet<QByteArray>> m_offOnLine;
    std::optional<TextPositions> m_positions;
    QList<UnknownCode> m_unknownCodes;
};
