// The template parser and checker on any bytes, in any encoding. What must hold:
// - tags come in order and never overlap; every span of a tag, its attributes, its
//   `[field:...]` tags and its nested page tags lies inside the text and inside the tag;
// - diagnostics come in order, each inside the text, with a known rule and its severity;
//   their fixes apply; every position has a line and a column;
// - work stays linear: the steps the parser and the checker count (templateWork) stay
//   within a bound per byte, far below any quadratic walk of a 64 KiB input, whatever the
//   machine's load or the sanitizers cost;
// - a fix makes nothing new: checking the fixed text finds no rule the text did not break;
// - the check that keeps the tags keeps the parser's tags and finds the same diagnostics.
#include "fuzz/FuzzText.h"

#include "dedecms/TemplateChecker.h"
#include "dedecms/WorkCount.h"

#include <QSet>

#include <algorithm>

namespace {

// Steps per byte the passes may take together: each walks the text a few times, and each
// misspelt name is compared with the known names of about its length.
constexpr qsizetype kWorkPerByte = 512;

bool inside(ByteSpan span, ByteSpan outer)
{
    return span.begin <= span.end && span.begin >= outer.begin && span.end <= outer.end;
}

void checkTags(const QList<TemplateTag>& tags, ByteSpan outer)
{
    qsizetype previousEnd = outer.begin;
    for (const TemplateTag& tag : tags) {
        FUZZ_CHECK(inside(tag.span, outer));
        FUZZ_CHECK(tag.span.begin >= previousEnd);
        FUZZ_CHECK(!tag.name.isEmpty());
        previousEnd = tag.span.end;
        for (const ByteSpan part :
             {tag.rawNameSpan, tag.attributeSpan, tag.innerSpan, tag.closerSpan})
            FUZZ_CHECK(inside(part, tag.span));
        for (const TagAttribute& attribute : tag.attributes) {
            FUZZ_CHECK(inside(attribute.nameSpan, tag.attributeSpan));
            FUZZ_CHECK(inside(attribute.valueSpan, tag.attributeSpan));
        }
        checkTags(tag.fields, tag.innerSpan);
        checkTags(tag.nested, tag.innerSpan);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    const ByteSpan whole{0, text.size()};

    // The first byte picks how the text is taken: as detected, or forced where valid.
    const TemplateEncoding detected = detectEncoding(text);
    TemplateEncoding encoding = detected;
    if (size > 0 && data[0] % 3 == 1 && isValidIn(text, TemplateEncoding::Gb18030))
        encoding = TemplateEncoding::Gb18030;
    else if (!isReadable(detected))
        encoding = TemplateEncoding::Utf8; // checked as bytes all the same

    templateWork() = 0;
    const ParsedTemplate parsed = parseTemplate(text);
    const QList<Diagnostic> diagnostics = checkTemplate(text, encoding).diagnostics;
    FUZZ_CHECK(templateWork() <= kWorkPerByte * qsizetype(size) + 100'000);

    checkTags(parsed.tags, whole);
    // The walk that keeps the tags (the language server's) keeps the parser's and finds the
    // same.
    ParsedTemplate kept;
    const QList<Diagnostic> keptDiagnostics = checkTemplate(text, encoding, {}, kept).diagnostics;
    FUZZ_CHECK(sameTags(kept.tags, parsed.tags) && kept.stop == parsed.stop);
    FUZZ_CHECK(std::equal(diagnostics.begin(), diagnostics.end(), keptDiagnostics.begin(),
                          keptDiagnostics.end(), [](const Diagnostic& a, const Diagnostic& b) {
                              return a.code == b.code && a.span == b.span && a.message == b.message;
                          }));
    if (parsed.stop != ParseStop::None)
        FUZZ_CHECK(parsed.stopOffset >= 0 && parsed.stopOffset < text.size());

    const TextPositions positions(text, encoding);
    qsizetype previous = 0;
    for (const Diagnostic& diagnostic : diagnostics) {
        FUZZ_CHECK(inside(diagnostic.span, whole));
        FUZZ_CHECK(diagnostic.span.begin >= previous);
        previous = diagnostic.span.begin;
        const CheckRule* rule = findCheckRule(diagnostic.code);
        FUZZ_CHECK(rule && rule->severity == diagnostic.severity);
        FUZZ_CHECK(!diagnostic.message.isEmpty());
        FUZZ_CHECK(diagnostic.fix.isEmpty() == diagnostic.fixSummary.isEmpty());
        for (const TextEdit& edit : diagnostic.fix)
            FUZZ_CHECK(inside(edit.span, whole));
        const TextPosition at = positions.at(diagnostic.span.begin);
        FUZZ_CHECK(at.line >= 1 && at.column >= 1);
    }
    const bool anyFix = std::any_of(diagnostics.begin(), diagnostics.end(),
                                    [](const Diagnostic& d) { return !d.fix.isEmpty(); });
    const QByteArray fixed = applyFixes(text, diagnostics);
    FUZZ_CHECK(anyFix || fixed == text);
    if (anyFix) {
        // Joining `{dede: name` makes DedeCMS read on past where it stopped: what it finds
        // there was in the text before; the joined tag itself must read whole.
        qsizetype joinedAt = -1;
        QSet<QByteArray> before;
        for (const Diagnostic& diagnostic : diagnostics) {
            before.insert(diagnostic.code);
            if (diagnostic.code == "empty-tag-name" && !diagnostic.fix.isEmpty())
                joinedAt = diagnostic.span.begin;
        }
        // Where the joined opener is in the fixed text: edits before it moved it.
        for (const Diagnostic& diagnostic : diagnostics)
            for (const TextEdit& edit : diagnostic.fix)
                if (joinedAt >= 0 && edit.span.end <= joinedAt)
                    joinedAt += edit.replacement.size() - edit.span.size();
        for (const Diagnostic& diagnostic : checkTemplate(fixed, encoding).diagnostics)
            FUZZ_CHECK(joinedAt >= 0 ? !(diagnostic.severity == Severity::Error &&
                                         diagnostic.span.begin == joinedAt)
                                     : before.contains(diagnostic.code));
    }
    return 0;
}
