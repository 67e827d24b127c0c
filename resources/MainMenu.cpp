/*
 * Builds the menu-129 bar once, as a function-local static. It has three menus and a trailing
 * separator entry, and every item carries a MainMenu::Command number.
 */
#include "resources/MainMenu.h"

using namespace Qt::Literals::StringLiterals;

const MenuTemplate& MainMenu::data()
{
    static const MenuTemplate menu{
        .number = Number,
        .entries = {
            {u"标签分类"_s,
             {{u"主页标签"_s, HomePageTags},
              {u"列表标签"_s, ListPageTags},
              {u"内页标签"_s, ContentPageTags},
              {u"单页标签"_s, SinglePageTags},
              {u"数据库标签"_s, DatabaseTags}}},
            {u"联系作者"_s, {{u"联系作者"_s, ContactAuthor}}},
            {u"软件说明"_s, {{u"使用帮助"_s, Help}, {u"版本说明"_s, VersionNotes}}},
            {QString(), {}}, // the bar ends with a separator entry
        }};
    // The static lives for the whole run, so the returned reference never dangles.
    return menu;
}
