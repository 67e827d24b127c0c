/*
 * Reports a channelid for which the user's site has no channel model, only when the site's models
 * were read, and lists every site model as id and name in the message.
 */
#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownModelRule()
{
    static const CheckRule rule{
        Rule::UnknownModel, "unknown-model", Severity::Warning, u"站点没有这个频道模型"_s,
        uR"txt(channelid 指定只取哪个频道模型（内容模型）的文档。站点没有这个 id 的模型时，DedeCMS 照样拿它去查，
一篇文档也查不到，这个标签输出为空。自定义模型的 id 由后台添加模型时决定，各站点不同。
只有读到站点的数据库时才检查；提示里列出站点的全部模型。

例：{dede:arclist channelid='4'}…{/dede:arclist}（站点没有模型 4）
改：channelid 写成站点里的模型 id，Quarnel --site-info 列出全部模型。)txt"_s};
    return rule;
}

void checkUnknownModel(CheckContext& context, const AttributeView& channelid)
{
    const SiteKnowledge* site = context.site();
    // A value wholeNumber cannot read becomes 0 and returns below, while a negative id is still
    // looked up.
    const int id = wholeNumber(channelid.value).value_or(0);
    if (!site || id == 0 || !readFromSite(site->modelsFrom) || site->model(id))
        return;
    // The model list is built only when the diagnostic is reported.
    context.report(Rule::UnknownModel, channelid.valueSpan, [&] {
        QStringList models;
        for (const SiteModel& model : site->models)
            models.append(QString::number(model.id) + u' ' + model.name);
        return Diagnostic{.message = u"站点没有 id 为 "_s + QString::number(id) +
                                     u" 的频道模型：DedeCMS 按它查不到任何文档，这个标签输出为空。"
                                     u"站点的模型有："_s +
                                     models.join(u'、') + u"。"_s};
    });
}
