/*
 * Covers two misuses of `/}` on tags. A block tag written self-closed, without hasAttributeEnd,
 * gets a fix turning `/}` into `}{/dede:NAME}`. A tag with an attribute end whose attribute part
 * ends in `/` gets the slash marked. In that second case the slash is removed only when the result
 * reads as meant. Finding the slash means walking the text backward from the attribute end.
 */
#include "dedecms/rules/Rules.h"

#include "dedecms/ByteClasses.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& selfClosedBlockRule()
{
    static const CheckRule rule{
        Rule::SelfClosedBlock, "self-closed-block", Severity::Warning, u"块标签用 /} 结束"_s,
        uR"txt(这个标签需要内层模板，却写成了 /} 结束的单标签；或开始标签以 /} 结尾，后面又有结束标签，
DedeCMS 于是把 / 读进最后一个属性的值里（如 row='5/'）。

例：{dede:sql sql='select ...'/}，{dede:arclist row=5/}<li>[field:title/]</li>{/dede:arclist}
改：{dede:sql sql='select ...'}[field:title/]{/dede:sql}，{dede:arclist row=5}…{/dede:arclist})txt"_s};
    return rule;
}

void checkSelfClosedBlock(CheckContext& context, const TagView& tag, const TagInfo& info)
{
    const QByteArrayView text = context.text();
    if (info.form == TagForm::Block && tag.selfClosed && !tag.hasAttributeEnd) {
        // As an empty block it outputs the same nothing, and shows where the rows go.
        context.report(Rule::SelfClosedBlock, CheckContext::openerSpan(tag), [&] {
            const QString opener = context.opener(tag);
            const QString rawName = context.decoded(tag.rawName);
            return Diagnostic{
                .message = opener + u" 必须有内层模板，用 /} 结束时它什么也不输出。请写成 "_s +
                           opener + u" ...}内层模板{/dede:"_s + rawName + u"}。"_s,
                .fix = {{tag.closerSpan, "}{/dede:" + tag.rawName.toByteArray() + '}'}},
                .fixSummary = u"把 /} 改成 }{/dede:"_s + rawName + u"}"_s};
        });
        return;
    }
    // Only a tag that is not self-closed and has an attribute end goes on to the trailing-slash
    // test.
    if (tag.selfClosed || !tag.hasAttributeEnd)
        return;
    // last steps back over template spaces from the final attribute byte; for attributes `row=5/ `
    // it stops on the `/`.
    qsizetype last = tag.attributeSpan.end - 1;
    while (last > tag.attributeSpan.begin && isTemplateSpace(text[last]))
        --last;
    // A slash at or before the end of the raw name belongs to the name itself and is not reported.
    if (text[last] != '/' || last <= tag.rawNameSpan.end)
        return;
    const AttributeView* spoiled =
        tag.attributeCount == 0 ? nullptr : &tag.attributes[tag.attributeCount - 1];
    // Without the slash the value must read as meant: the fix must make no new problem.
    const bool slashInValue = spoiled && spoiled->value.endsWith('/');
    const AttributeInfo* meant =
        slashInValue ? context.knowledge().attributesOf(&info)->attribute(spoiled->name) : nullptr;
    const QByteArrayView cleaned =
        slashInValue ? spoiled->value.chopped(1).trimmed() : QByteArrayView();
    // A slash glued to a bare name (`tagname/`) is part of that name: not removed.
    const char before = text[last - 1];
    const bool standsApart = isTemplateSpace(before) || before == '\'' || before == '"';
    // A slash inside a value is fixable when the cleaned value has no markup bytes and, if the
    // attribute is known, reads as intended. Any other slash must follow a space or a quote.
    const bool fixable = slashInValue ? !hasMarkupByte(cleaned) &&
                                            (!meant || context.readsAsIntended(*meant, cleaned))
                                      : standsApart;
    // Two bytes from the slash are marked, but the fix deletes only the slash itself.
    context.report(Rule::SelfClosedBlock, {last, last + 2}, [&] {
        Diagnostic found{
            .message = context.opener(tag) + u" 的开始标签以 /} 结尾，后面又有 {/dede:"_s +
                       context.decoded(tag.rawName) + u"}：DedeCMS 把它读成块标签，/ 成了"_s +
                       (slashInValue ? u"属性 "_s + context.decoded(spoiled->name) + u" 的值（"_s +
                                           quoted(context.decoded(spoiled->value)) + u"）的一部分"_s
                                     : u"属性的一部分"_s) +
                       u"。请去掉这个 /。"_s};
        if (fixable) {
            found.fix = {{{last, last + 1}, {}}};
            found.fixSummary = u"去掉开始标签结尾的 /"_s;
        }
        return found;
    });
}
