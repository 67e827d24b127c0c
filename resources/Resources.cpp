/*
 * Maps resource numbers to the compiled-in dialog templates, the one menu and a small string
 * table. Unknown numbers give nullptr, the empty template or an empty string. Every template found
 * is a static, so returned pointers and references stay valid for the whole run.
 */
#include "resources/Resources.h"

#include "resources/MainMenu.h"
#include "resources/templates/AboutBoxTemplate.h"
#include "resources/templates/ArticleListGeneratorTemplate.h"
#include "resources/templates/ContentPageTagsTemplate.h"
#include "resources/templates/DatabaseStatementsTemplate.h"
#include "resources/templates/HomePageTagsTemplate.h"
#include "resources/templates/HotTagsTemplate.h"
#include "resources/templates/ListPageTagsTemplate.h"
#include "resources/templates/MainWindowTemplate.h"
#include "resources/templates/TutorialOfferTemplate.h"

using namespace Qt::Literals::StringLiterals;

const DialogTemplate* findDialogTemplate(int number)
{
    // Each case uses the template's own Number, so two templates sharing a number would not
    // compile, as duplicate case labels.
    switch (number) {
    case AboutBoxTemplate::Number:
        return &AboutBoxTemplate::data();
    case MainWindowTemplate::Number:
        return &MainWindowTemplate::data();
    case HotTagsTemplate::Number:
        return &HotTagsTemplate::data();
    case ArticleListGeneratorTemplate::Number:
        return &ArticleListGeneratorTemplate::data();
    case HomePageTagsTemplate::Number:
        return &HomePageTagsTemplate::data();
    case ListPageTagsTemplate::Number:
        return &ListPageTagsTemplate::data();
    case ContentPageTagsTemplate::Number:
        return &ContentPageTagsTemplate::data();
    case DatabaseStatementsTemplate::Number:
        return &DatabaseStatementsTemplate::data();
    case TutorialOfferTemplate::Number:
        return &TutorialOfferTemplate::data();
    default:
        return nullptr;
    }
}

const DialogTemplate& dialogTemplateOrEmpty(int number)
{
    // One static empty template, number 0 with no controls, serves every unknown number.
    static const DialogTemplate empty;
    const DialogTemplate* found = findDialogTemplate(number);
    return found ? *found : empty;
}

const MenuTemplate* findMenu(int number)
{
    return number == MainMenu::Number ? &MainMenu::data() : nullptr;
}

QString loadString(int number)
{
    // Unknown numbers return a null QString, which is also empty.
    switch (number) {
    case kAboutItemString:
        return u"关于 Quarnel(&A)..."_s;
    case kHelpFailedString:
        return u"启动帮助失败。"_s;
    case kInternalErrorString:
        return u"内部应用程序出错。"_s;
    default:
        return QString();
    }
}

QString iconResourcePath()
{
    // A ":/" path only resolves when the icon is compiled into the Qt resources.
    return u":/icons/quarnel.ico"_s;
}
