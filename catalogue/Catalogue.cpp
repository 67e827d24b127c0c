/*
 * Builds the snippet catalogue once from each category window's data and dialog template, then
 * looks choices up in it, either by exact name or by nearness. snippetCatalogue keeps a
 * function-local static vector that is never changed, so the window and choice pointers held by a
 * CatalogueEntry stay valid after any call returns. forEachEntry walks that vector window by
 * window and choice by choice. Both lookups judge an entry only by the five names namesOf gives
 * it. withLineFeeds and arclistEntries are small helpers for the exports and the generator.
 */
#include "catalogue/Catalogue.h"

#include "dedecms/Spelling.h"
#include "resources/Resources.h"
#include "resources/templates/ArticleListGeneratorTemplate.h"
#include "snippets/SnippetWindowData.h"

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

CatalogueWindow windowFrom(const SnippetWindowData& data)
{
    // The window caption and each radio's text come from the dialog template the data names. A
    // choice whose id has no control in that template gets an empty caption.
    const DialogTemplate& layout = dialogTemplateOrEmpty(data.templateNumber);
    CatalogueWindow window{data.key, layout.caption, {}};
    for (const SnippetChoice& choice : data.choices) {
        const ControlTemplate* radio = layout.control(choice.id);
        // The key joins the window key and the control id, so window "content" and id 1012 give
        // "content/1012".
        window.choices.append({
            .key = data.key + u'/' + QString::number(choice.id),
            .name = choice.name,
            .caption = radio ? radio->text : QString(),
            .snippet = choice.snippet,
        });
    }
    return window;
}

// The ways a user may name a choice.
QStringList namesOf(const CatalogueEntry& entry)
{
    // The five names, in order: the key, window key with ASCII name, caption path, window key with
    // choice caption, and the caption alone.
    return {entry.choice->key, entry.window->key + u'/' + entry.choice->name, entry.captionPath(),
            entry.window->key + u'/' + entry.choice->caption, entry.choice->caption};
}

template <class Visit> void forEachEntry(Visit visit)
{
    // Entries point into the static catalogue, so a visitor may keep them.
    for (const CatalogueWindow& window : snippetCatalogue())
        for (const CatalogueChoice& choice : window.choices)
            visit(CatalogueEntry{&window, &choice});
}

// How far `query` is from a choice: nothing when one of its names contains the query,
// else the fewest edits to any of them.
qsizetype distanceTo(QStringView query, const CatalogueEntry& entry)
{
    const QStringList names = namesOf(entry);
    // Starting at the largest value lets the first name's distance always replace it.
    qsizetype best = std::numeric_limits<qsizetype>::max();
    for (const QString& name : names) {
        // A substring hit ends the search at once. For example, "标题" against "文章标题" scores 0
        // without computing any edit distance.
        if (name.contains(query, Qt::CaseInsensitive))
            return 0;
        best = std::min(best, editDistance(query, name));
    }
    return best;
}

} // namespace

const QVector<CatalogueWindow>& snippetCatalogue()
{
    // Built on the first call only; every later call returns the same vector.
    static const QVector<CatalogueWindow> windows{
        windowFrom(hotTagsSnippets()),
        windowFrom(homePageTagsSnippets()),
        windowFrom(listPageTagsSnippets()),
        windowFrom(contentPageTagsSnippets()),
        windowFrom(databaseStatementsSnippets()),
    };
    return windows;
}

QVector<CatalogueEntry> findCatalogueEntries(QStringView query)
{
    QVector<CatalogueEntry> found;
    forEachEntry([&](const CatalogueEntry& entry) {
        const QStringList names = namesOf(entry);
        // The match is exact but ignores case, on any of the five names. An entry is appended at
        // most once, even when several of its names match.
        if (std::any_of(names.begin(), names.end(), [&](const QString& name) {
                return query.compare(name, Qt::CaseInsensitive) == 0;
            }))
            found.append(entry);
    });
    return found;
}

QVector<CatalogueEntry> closestCatalogueEntries(QStringView query, int count)
{
    // The edit distance takes time in proportion to the query's length.
    qsizetype longestName = 0;
    forEachEntry([&](const CatalogueEntry& entry) {
        for (const QString& name : namesOf(entry))
            longestName = std::max(longestName, name.size());
    });
    // If the longest name is 12 characters, a 25-character query returns nothing before any entry
    // is scored.
    if (query.size() > 2 * longestName)
        return {};
    QVector<std::pair<qsizetype, CatalogueEntry>> scored;
    forEachEntry([&](const CatalogueEntry& entry) {
        scored.append({distanceTo(query, entry), entry});
    });
    // The stable sort keeps catalogue order among equal distances, so ties list in window order,
    // then choice order.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QVector<CatalogueEntry> closest;
    // A count of zero or less gives an empty list. A count above the number of entries gives all
    // of them.
    for (qsizetype i = 0; i < std::min<qsizetype>(count, scored.size()); ++i)
        closest.append(scored[i].second);
    return closest;
}

QString withLineFeeds(const QString& snippet)
{
    // Works on a copy, so the caller's snippet keeps its CRLF. A lone CR is left as it is.
    return QString(snippet).replace(u"\r\n"_s, u"\n"_s);
}

QStringList arclistEntries(int comboBoxId)
{
    const ControlTemplate* box = ArticleListGeneratorTemplate::data().control(comboBoxId);
    // An id with no control gives an empty list. removeDuplicates keeps the first occurrence of
    // each entry, so the order is preserved.
    QStringList entries = box ? box->comboEntries : QStringList();
    entries.removeDuplicates();
    return entries;
}
