/*
 * Warns, once per wording, about a {dede:…} tag that is not a template tag: either its name is
 * unknown to the knowledge, or it is known only for column field data. The message differs between
 * the two cases. Only an unknown name gets a did-you-mean rename, drawn from the template tag
 * names, which are collected once on first use. The return value tells the caller whether the tag
 * was reported.
 */
#include "dedecms/rules/Rules.h"

#include "dedecms/Spelling.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownTagRule()
{
    static const CheckRule rule{
        Rule::UnknownTag, "unknown-tag", Severity::Warning, u"DedeCMS 没有这个标签"_s,
        uR"txt(DedeCMS V5.7 的标签库和页面类都不实现这个标签名（或它只用在栏目字段数据里），
标签在页面上输出为空。常见原因是拼写错误。站点自己在 include/taglib/ 里加的标签无法从模板判断。

例：{dede:arclsit row=5/}
改：{dede:arclist row=5/}。可用的标签见 Quarnel --list。)txt"_s};
    return rule;
}

namespace {

// The tags a template may use, for did-you-mean.
const QList<QByteArray>& templateTagNames(const TemplateKnowledge& knowledge)
{
    // The lambda captures the first caller's knowledge; later calls return the same list even when
    // they pass another knowledge object.
    static const QList<QByteArray> names = [&] {
        QList<QByteArray> templateTags;
        for (const TagInfo& tag : knowledge.tags())
            if (tag.isTemplateTag())
                templateTags.append(tag.name);
        return templateTags;
    }();
    return names;
}

} // namespace

bool checkUnknownTag(CheckContext& context, const TagView& tag, const TagInfo* info)
{
    // Returning false means nothing was reported for this tag.
    if (info && info->isTemplateTag())
        return false;
    context.reportWordedOnce(Rule::UnknownTag, CheckContext::openerSpan(tag), tag.name, [&] {
        Diagnostic found{
            .message = u"DedeCMS 没有 {dede:"_s + context.decoded(tag.name) + u"} 这个标签"_s +
                       (info && info->where.contains(u"data"_s)
                            ? u"（它只用在栏目字段数据里，模板中不执行）"_s
                            : u"（标签库 include/taglib/ 里没有它的文件，页面类也不处理它）"_s) +
                       u"，它在页面上输出为空。"_s +
                       (info ? u"请删掉它，换成能输出内容的写法。"_s : QString())};
        // A known tag that is not a template tag gets no rename, because its name is spelled as
        // DedeCMS knows it.
        if (!info) {
            // The name is what is written before a dot (`{dede:arclsit.title/}`, whose `title`
            // stays); one a `tagname` attribute gave is nowhere to rename.
            const ByteSpan nameSpan{tag.rawNameSpan.begin, tag.rawNameSpan.begin + tag.name.size()};
            // For example, rawName "ArcLsit.title" (13 chars) against name "arclsit" (7) compares
            // the first 7 characters without regard to case and matches; a rawName shorter than
            // the name fails the size test first.
            const bool written =
                tag.rawName.size() >= tag.name.size() &&
                tag.rawName.first(tag.name.size()).compare(tag.name, Qt::CaseInsensitive) == 0;
            CheckContext::suggestRename(
                found, nameSpan,
                written ? closestName(templateTagNames(context.knowledge()), tag.name)
                        : QByteArray(),
                u"{dede:"_s, u"}"_s);
        }
        return found;
    });
    return true;
}
