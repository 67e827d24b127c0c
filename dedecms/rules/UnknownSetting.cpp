/*
 * Warns when a {dede:global} tag names a cfg_ setting that the site does not print.
 * checkUnknownSetting skips the tag when there is no site knowledge, no name attribute, or the
 * settings were not read from the site. isSetting asks the site first and then falls back to a
 * table of names DedeCMS computes. The report is built in a callback, which gathers the site's
 * program settings, stored settings and computed names to offer the closest one as a rename.
 */
#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownSettingRule()
{
    static const CheckRule rule{
        Rule::UnknownSetting, "unknown-setting", Severity::Warning, u"站点没有这个系统参数"_s,
        uR"txt({dede:global.cfg_名称/} 输出站点的系统参数（后台“系统基本参数”，保存在 sysconfig 表和
data/config.cache.inc.php）或 DedeCMS 自己算出的网址和目录（cfg_templeturl 等）。
站点没有这个参数时它输出为空。常见原因是拼写错误，或参数是在别的站点后台添加的。
只有读到站点的系统参数时才检查，只检查 cfg_ 开头的名称。

例：{dede:global.cfg_webnmae/}
改：{dede:global.cfg_webname/}，Quarnel --site-info 列出全部系统参数。)txt"_s};
    return rule;
}

namespace {

// True when {dede:global} prints something for `name` on the site.
bool isSetting(const SiteKnowledge& site, QByteArrayView name)
{
    // The names DedeCMS computes on every page, for a site whose include/common.inc.php
    // could not be read.
    static const NameTable computed = [] {
        NameTable names;
        // The table is built once, on the first call, from the shared template knowledge, so every
        // site uses the same table; only the keys matter to contains(), and the stored 0 is never
        // read.
        for (const ValueInfo& global : TemplateKnowledge::instance().valueSet(u"global_var"_s))
            names.insert(global.value.toUtf8(), 0);
        return names;
    }();
    // Either source is enough: the computed table is consulted only when the site itself does not
    // print the name.
    return site.printsSetting(QUtf8StringView(name.data(), name.size())) || computed.contains(name);
}

} // namespace

void checkUnknownSetting(CheckContext& context, const TagView& global)
{
    const SiteKnowledge* site = context.site();
    const AttributeView* nameAttribute = global.attribute("name");
    if (!site || !nameAttribute || !readFromSite(site->settingsFrom))
        return;
    // Only cfg_ names: any other global may be set by the page that runs the template.
    const QByteArrayView written = nameAttribute->value.trimmed();
    // The value is trimmed so that spaces around a name do not hide a known setting; for example,
    // name=' cfg_webname ' is checked as cfg_webname.
    if (!written.startsWith("cfg_") || isSetting(*site, written))
        return;
    context.report(Rule::UnknownSetting, nameAttribute->valueSpan, [&] {
        const QString name = QString::fromUtf8(written);
        QStringList known = site->programSettings;
        for (const SiteSetting& setting : site->settings)
            known.append(setting.name);
        for (const ValueInfo& each : context.knowledge().valueSet(u"global_var"_s))
            known.append(each.value);
        // This asks for at most one candidate; when nothing is close, an empty name is passed to
        // the rename suggestion.
        const QStringList closest = closestNames(name, known, 1);
        Diagnostic found{.message =
                             u"站点没有系统参数 "_s + name + u"，{dede:global} 在这里输出为空。"_s};
        CheckContext::suggestRename(found, nameAttribute->valueSpan,
                                    closest.isEmpty() ? QByteArray() : closest.first().toUtf8());
        return found;
    });
}
