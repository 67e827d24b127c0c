/*
 * Reports an opener where the scan stopped with ParseStop::MissingEnd, marking the opener plus the
 * name the scan recorded. The wording depends on owner. An empty owner means a page-level tag,
 * where DedeCMS prints an error with the byte position and stops parsing. Otherwise the text is
 * the inner template of owner, which is parsed again at run time, and the error appears at each
 * place it is output.
 */
#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& missingEndTagRule()
{
    static const CheckRule rule{Rule::MissingEndTag, "missing-end-tag", Severity::Error,
                                u"标签没有结束"_s,
                                uR"txt(标签后面既没有它的结束标签 {/dede:名称}，也没有任何 /}。
DedeCMS 在页面上输出“Tag Character postion 位置, '名称' Error！”，并从这里停止解析：
之后的所有标签都原样输出，不再执行。

例：{dede:arclist row=10}<li>[field:title/]</li>
改：在内层模板后补上 {/dede:arclist}；不需要内层模板时写成 {dede:arclist row=10/}。
注意结束标签要和开始标签的名称一字不差（大小写、点号后的部分都算）。)txt"_s};
    return rule;
}

void checkMissingEndTag(CheckContext& context, const ScanResult& scan, QByteArrayView owner,
                        qsizetype rangeEnd)
{
    if (scan.stop != ParseStop::MissingEnd)
        return;
    const qsizetype at = scan.stopOffset;
    const qsizetype openerSize = pageNamespace().opener.size();
    // The span is the opener's length plus stopName's, from the stop offset.
    context.report(Rule::MissingEndTag, {at, at + openerSize + scan.stopName.size()}, [&] {
        const QString name = context.decoded(scan.stopName);
        const QString where =
            owner.isEmpty()
                ? u"DedeCMS 会在页面上输出“Tag Character postion "_s + QString::number(at) +
                      u", '"_s + name + u"' Error！”并停止解析，之后的标签都不执行。"_s
                : u"{dede:"_s + context.decoded(owner) +
                      u"} 的内层模板在运行时被当作页面再解析一次：DedeCMS 在每一处输出“Tag "
                      u"Character postion …, '"_s +
                      name + u"' Error！”，这段内层模板里的标签都不执行。"_s;
        return Diagnostic{.message = u"{dede:"_s + name + u" 后面既没有 {/dede:"_s + name +
                                     u"} 也没有 /}"_s +
                                     context.caseHint(scan.stopName, at, rangeEnd) + u"："_s +
                                     where + u"请在内层模板后补上 {/dede:"_s + name +
                                     u"}，或把它写成 {dede:"_s + name + u" .../}。"_s};
    });
}
