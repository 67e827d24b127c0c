/*
 * Works out the encoding a template is saved in and checks the document as those saved bytes, then
 * maps the findings back onto the editor's UTF-8 text. savedEncoding trusts what detectEncoding
 * finds in the file on disk and otherwise falls back to the charset declared near the start of the
 * text. checkAsSaved checks UTF-8 documents on their own bytes. For GB18030 it re-encodes the
 * text, checks those bytes, and moves every span and edit back by line and UTF-16 column, which
 * the two texts share.
 */
#include "lsp/SavedEncoding.h"

#include "dedecms/LineIndex.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>

using namespace Qt::Literals::StringLiterals;

namespace {

// Enough of a template to hold its <meta charset>.
constexpr qsizetype kHeadLength = 4096;

// Only the first kHeadLength characters are searched, and gb2312, gbk and gb18030 all give
// Gb18030. The match ignores case and allows spaces and an opening quote, so "charset = 'GBK'"
// matches.
TemplateEncoding declaredEncoding(const QString& text)
{
    static const QRegularExpression charset(u"charset\\s*=\\s*[\"']?\\s*(gb2312|gbk|gb18030)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    // std::min keeps first() in range for a text shorter than 4096 characters.
    return charset.match(QStringView(text).first(std::min(text.size(), kHeadLength))).hasMatch()
               ? TemplateEncoding::Gb18030
               : TemplateEncoding::Utf8;
}

} // namespace

TemplateEncoding savedEncoding(const QString& path, const QString& text)
{
    QFile file(path);
    // An empty path or a file that cannot be opened skips detection on disk; an encoding that
    // isReadable rejects also falls through to the declared one.
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const TemplateEncoding onDisk = detectEncoding(file.readAll());
        if (isReadable(onDisk))
            return onDisk;
    }
    return declaredEncoding(text);
}

QList<Diagnostic> checkAsSaved(const TextDocument& document, TemplateEncoding encoding,
                               const CheckOptions& options, std::optional<ParsedTemplate>& parsed)
{
    // Every encoding other than Gb18030 is checked on the document's own UTF-8 bytes.
    if (encoding != TemplateEncoding::Gb18030) {
        // A filled `parsed` is left as it is; only an empty one is filled, through emplace.
        if (parsed)
            return checkTemplate(document.bytes(), TemplateEncoding::Utf8, options).diagnostics;
        return checkTemplate(document.bytes(), TemplateEncoding::Utf8, options, parsed.emplace())
            .diagnostics;
    }
    // Decoding and re-encoding gives the checker the byte counts the saved file has. `parsed` is
    // never touched on this path.
    QStringEncoder encoder("GB18030");
    const QByteArray saved = encoder.encode(QString::fromUtf8(document.bytes()));
    QList<Diagnostic> diagnostics = checkTemplate(saved, encoding, options).diagnostics;
    // The same line and UTF-16 column in both texts is the same character.
    const LineIndex savedLines(saved, encoding);
    const auto inDocument = [&](qsizetype offset) {
        return document.offsetAt(
            {int(savedLines.lineOf(offset)), int(savedLines.columnOf(offset).utf16Units)});
    };
    for (Diagnostic& diagnostic : diagnostics) {
        diagnostic.span = {inDocument(diagnostic.span.begin), inDocument(diagnostic.span.end)};
        for (QList<TextEdit>* edits : {&diagnostic.fix, &diagnostic.suggestion})
            for (TextEdit& edit : *edits) {
                edit.span = {inDocument(edit.span.begin), inDocument(edit.span.end)};
                // The replacement comes back in the saved encoding, so it is decoded and stored as
                // UTF-8 to apply to the document.
                edit.replacement = decodeBytes(edit.replacement, encoding).toUtf8();
            }
    }
    return diagnostics;
}
