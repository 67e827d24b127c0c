#include "resources/Resources.h"

#include "resources/templates/Templates.h"

using namespace Qt::Literals::StringLiterals;

const DialogTemplate* findDialogTemplate(int number)
{
    switch (number) {
    case 100:
        return &template100();
    case 102:
        return &template102();
    case 131:
        return &template131();
    case 133:
        return &template133();
    case 135:
        return &template135();
    case 136:
        return &template136();
    case 138:
        return &template138();
    case 140:
        return &template140();
    case 141:
        return &template141();
    default:
        return nullptr;
    }
}

const DialogTemplate& dialogTemplateOrEmpty(int number)
{
    static const DialogTemplate empty;
    const DialogTemplate* found = findDialogTemplate(number);
    return found ? *found : empty;
}

const MenuTemplate* findMenu(int number)
{
    static const MenuTemplate menu129{
        .number = 129,
        .entries = {
            {u"标签分类"_s,
             {{u"主页标签"_s, 1004},
              {u"列表标签"_s, 1008},
              {u"内页标签"_s, 1009},
              {u"单页标签"_s, 1010},
              {u"数据库标签"_s, 1011}}},
            {u"联系作者"_s, {{u"联系作者"_s, 32775}}},
            {u"软件说明"_s, {{u"使用帮助"_s, 57670}, {u"版本说明"_s, 32776}}},
            {QString(), {}}, // the bar ends with a separator entry
        }};
    return number == menu129.number ? &menu129 : nullptr;
}

QString loadString(int number)
{
    switch (number) {
    case kAboutItemString:
        return u"关于 Quarnel(&A)..."_s;
    case kHelpFailedString:
        return u"启动帮助失败。"_s;
    case kInternalErrorString:
        return u"内部应用程序出错。"_s;
    case kCommandFailedString:
        return u"命令失败。"_s;
    default:
        return QString();
    }
}

QString iconResourcePath()
{
    return u":/icons/quarnel.ico"_s;
}
