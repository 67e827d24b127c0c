#include "dedecms/SiteKnowledge.h"
#include "dedecms/TemplateKnowledge.h"
#include "dedecms/rules/SiteRules.h"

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

QString unknownSettingMessage(const SiteKnowledge& site, QByteArrayView name)
{
    const QString wanted = QString::fromUtf8(name.trimmed());
    if (!wanted.startsWith(u"cfg_"_s) || !readFromSite(site.settingsFrom) || site.setting(wanted) ||
        site.programSettings.contains(wanted))
        return {};
    QStringList known = site.programSettings;
    for (const SiteSetting& setting : site.settings)
        known.append(setting.name);
    // The names DedeCMS itself computes on every page, for a site whose own
    // include/common.inc.php could not be read.
    for (const ValueInfo& global : TemplateKnowledge::instance().valueSet(u"global_var"_s)) {
        if (global.value == wanted)
            return {};
        known.append(global.value);
    }
    const QStringList closest = closestNames(wanted, known, 1);
    return u"站点没有系统参数 "_s + wanted + u"，{dede:global} 在这里输出为空。"_s +
           (closest.isEmpty() ? u"请检查拼写。"_s : u"是否想写 "_s + closest.first() + u"？"_s);
}
