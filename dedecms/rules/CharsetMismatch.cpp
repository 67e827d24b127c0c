/*
 * Warns when the first `<meta ... charset>` near the top of the file names GBK-family or UTF-8
 * while the file is saved in the other encoding. Only the first 4096 bytes are searched,
 * case-insensitively, for `charset`. A match counts when the nearest `<` before it opens `<meta`
 * within 200 bytes. The name after it is read past spaces, `=` and quotes, compared with the
 * file's detected encoding, and reported only if the file holds non-ASCII bytes.
 */
#include "dedecms/rules/Rules.h"

#include "dedecms/ByteClasses.h"
#include "dedecms/WorkCount.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

const CheckRule& charsetMismatchRule()
{
    static const CheckRule rule{
        Rule::CharsetMismatch, "charset-mismatch", Severity::Warning,
        u"meta 声明的编码和文件编码不一致"_s,
        uR"txt(DedeCMS 把模板的字节原样输出，浏览器按 <meta charset> 解码。文件存成 UTF-8 而 meta 写
gb2312（或者反过来）时，页面上的中文全是乱码。

例：UTF-8 文件里的 <meta charset="gb2312">
改：让 meta 和文件编码一致（改 meta，或用编辑器把文件另存为对应编码）。)txt"_s};
    return rule;
}

namespace {

// Browsers look for the meta this near the start, as this does.
constexpr qsizetype kCharsetHead = 4096;
// How far back from `charset` the `<meta` may start.
constexpr qsizetype kMetaReach = 200;

// Tries each start in turn, ignoring case; returns -1 when the word no longer fits in what is
// left.
qsizetype indexOfAnyCase(QByteArrayView text, QByteArrayView word, qsizetype from)
{
    for (qsizetype at = from; at + word.size() <= text.size(); ++at)
        if (text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0)
            return at;
    return -1;
}

} // namespace

// A `<meta charset>` naming another encoding than the file's: the browser decodes the page
// with the meta's and shows its Chinese garbled.
void checkCharsetMismatch(CheckContext& context)
{
    const QByteArrayView text = context.text();
    const QByteArrayView head = text.first(std::min(text.size(), kCharsetHead));
    constexpr QByteArrayView charset = "charset";
    constexpr QByteArrayView meta = "<meta";
    for (qsizetype at = 0; (at = indexOfAnyCase(head, charset, at)) >= 0; at += charset.size()) {
        // The nearest `<` before the match must open `<meta` within 200 bytes. So `charset=`
        // inside `content="text/html; charset=utf-8"` of the same meta counts, while one in body
        // text or another tag is skipped.
        const qsizetype metaBegin = head.lastIndexOf('<', at);
        if (metaBegin < 0 || at - metaBegin > kMetaReach ||
            head.sliced(metaBegin, std::min(meta.size(), head.size() - metaBegin))
                    .compare(meta, Qt::CaseInsensitive) != 0)
            continue;
        // Example: in `<meta charset="gbk">` the match is at 6, so begin starts at 13, skips `=`
        // to 14 and the quote to 15, where the name starts.
        qsizetype begin = at + charset.size();
        while (begin < head.size() && (head[begin] == ' ' || head[begin] == '='))
            ++begin;
        while (begin < head.size() && (head[begin] == '"' || head[begin] == '\''))
            ++begin;
        qsizetype end = begin;
        while (end < head.size() && (isNameByte(head[end]) || head[end] == '-'))
            ++end;
        const QByteArray declared = head.sliced(begin, end - begin).toByteArray().toLower();
        const bool declaresGbk = declared == "gbk" || declared == "gb2312" || declared == "gb18030";
        const bool declaresUtf8 = declared == "utf-8" || declared == "utf8";
        // Any detected encoding other than Gb18030 is taken as the UTF-8 side.
        const bool fileGbk = context.encoding() == TemplateEncoding::Gb18030;
        // Text of ASCII alone reads the same in both.
        countWork(text.size());
        const bool ascii =
            std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
        // A declared name outside the two lists, such as big5, never warns.
        if (((declaresGbk && !fileGbk) || (declaresUtf8 && fileGbk)) && !ascii)
            context.report(Rule::CharsetMismatch, {begin, end}, [&] {
                return Diagnostic{.message = u"文件按 "_s + (fileGbk ? u"GBK"_s : u"UTF-8"_s) +
                                             u" 保存，meta 却声明 charset="_s +
                                             QString::fromLatin1(declared) +
                                             u"：DedeCMS 原样输出这些字节，浏览器按 meta "
                                             u"解码，页面上的中文成了乱码。"
                                             u"请让 meta 和文件编码一致。"_s};
            });
        // Only the first meta that names a charset is judged, whether or not it warned.
        return;
    }
}
