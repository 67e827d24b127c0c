/*
 * Renders the catalogue as two UTF-8 outputs: a VS Code snippets JSON file and a standalone HTML
 * sheet. Both walk snippetCatalogue in order and pass each choice's snippet through snippetNotes.
 * The JSON folds the rule titles into the description; the HTML lists each note under the code.
 * Both use the prefix vsCodePrefix builds, so the sheet shows the text the editor is typed with.
 * The embedded script reads the h2, h3, .ids and code elements the C++ writes, so markup and
 * script must change together.
 */
#include "catalogue/CatalogueExport.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueNotes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {

// A snippet body takes "$" and "\" as syntax: both are escaped so the text arrives as it is.
QString vsCodeLiteral(QString line)
{
    // Backslashes are doubled before "$" is escaped. In the other order, the "\" added before each
    // "$" would itself be doubled, giving "\\$", which the editor reads as a literal backslash
    // followed by a live "$".
    return line.replace(u"\\"_s, u"\\\\"_s).replace(u"$"_s, u"\\$"_s);
}

// Style and behaviour of the sheet, inline so the page stands alone.
constexpr QStringView kSheetStyle = uR"(
body { font-family: "Noto Sans CJK SC", "WenQuanYi Zen Hei", sans-serif; margin: 0 auto;
       max-width: 60rem; padding: 0 1rem 2rem; color: #222; }
header { position: sticky; top: 0; background: #fff; padding: .5rem 0; border-bottom: 1px solid #ccc; }
h1 { font-size: 1.4rem; margin: .5rem 0; }
h2 { font-size: 1.2rem; margin: 1.5rem 0 .5rem; border-bottom: 2px solid #456; }
h3 { font-size: 1rem; margin: 0; display: inline; }
#search { width: 100%; font-size: 1rem; padding: .4rem; box-sizing: border-box; }
.choice { margin: .8rem 0; break-inside: avoid; }
.ids { color: #666; font-size: .85rem; margin-left: .5rem; }
.copy { float: right; font-size: .85rem; }
pre { background: #f4f4f4; border: 1px solid #ddd; padding: .5rem; margin: .3rem 0 0;
      overflow-x: auto; white-space: pre; }
.notes { margin: .3rem 0 0; padding-left: 1.2rem; font-size: .85rem; }
.notes .error { color: #b00; }
.notes .warning { color: #850; }
@media print {
  header { position: static; border: 0; }
  #search, .copy { display: none; }
  pre { white-space: pre-wrap; overflow-wrap: anywhere; }
}
)";

// A choice stays visible when every whitespace-separated word occurs in its section caption, h3,
// .ids or code text. Sections with no visible choice are hidden, and #nothing shows when no choice
// is left. Copying uses the clipboard API only in a secure context and otherwise selects a hidden
// textarea. The button label resets after 1.5 s.
constexpr QStringView kSheetScript = uR"(
const search = document.getElementById('search');
const nothing = document.getElementById('nothing');
search.addEventListener('input', () => {
  const words = search.value.toLowerCase().split(/\s+/).filter(w => w);
  let shown = 0;
  for (const section of document.querySelectorAll('section')) {
    let inSection = 0;
    const caption = section.querySelector('h2').textContent;
    for (const choice of section.querySelectorAll('.choice')) {
      const parts = [caption, ...[...choice.querySelectorAll('h3, .ids, code')].map(e => e.textContent)];
      const text = parts.join('\n').toLowerCase();
      const match = words.every(w => text.includes(w));
      choice.hidden = !match;
      if (match) inSection++;
    }
    section.hidden = inSection === 0;
    shown += inSection;
  }
  nothing.hidden = shown > 0;
});

function copyByCommand(text) {
  const area = document.createElement('textarea');
  area.value = text;
  area.style.position = 'fixed';
  area.style.opacity = '0';
  document.body.appendChild(area);
  area.select();
  let copied = false;
  try { copied = document.execCommand('copy'); } catch (e) { copied = false; }
  area.remove();
  return copied;
}

for (const button of document.querySelectorAll('.copy')) {
  button.addEventListener('click', () => {
    const text = button.closest('.choice').querySelector('code').textContent;
    const show = copied => {
      button.textContent = copied ? '已复制' : '请手动复制';
      setTimeout(() => { button.textContent = '复制'; }, 1500);
    };
    if (navigator.clipboard && window.isSecureContext)
      navigator.clipboard.writeText(text).then(() => show(true), () => show(copyByCommand(text)));
    else
      show(copyByCommand(text));
  });
}
)";

} // namespace

QString vsCodePrefix(const QString& windowKey, const QString& choiceName)
{
    // Window "content" and name "title" give "dede-content-title".
    return u"dede-"_s + windowKey + u'-' + choiceName;
}

namespace {

// The captions, and what DedeCMS would do wrong with the snippet in a few words.
QString vsCodeDescription(const CatalogueWindow& window, const CatalogueChoice& choice)
{
    QStringList titles;
    // Each rule's title is listed once, in the order of its first note, however many notes share
    // that code.
    for (const SnippetNote& note : snippetNotes(choice.snippet, choice.key))
        if (const QString title = findCheckRule(note.code)->title; !titles.contains(title))
            titles.append(title);
    const QString captions = CatalogueEntry{&window, &choice}.captionPath();
    // With notes, the text reads as the caption path followed by "（注意：A；B）"; without notes, it is
    // the caption path alone.
    return titles.isEmpty() ? captions : captions + u"（注意："_s + titles.join(u'；') + u'）';
}

// The snippet's notes as a list under its code; nothing when it has none.
QString notesList(const CatalogueChoice& choice)
{
    const QList<SnippetNote> notes = snippetNotes(choice.snippet, choice.key);
    if (notes.isEmpty())
        return {};
    QString list = u"<ul class=\"notes\">"_s;
    for (const SnippetNote& note : notes)
        list += u"<li class=\""_s + (note.severity == Severity::Error ? u"error"_s : u"warning"_s) +
                u"\">"_s + note.line().toHtmlEscaped() + u"</li>"_s;
    return list + u"</ul>\n"_s;
}

} // namespace

QByteArray vsCodeSnippets()
{
    QJsonObject file;
    for (const CatalogueWindow& window : snippetCatalogue()) {
        for (const CatalogueChoice& choice : window.choices) {
            QJsonArray body;
            // The snippet holds CRLF between lines, so splitting on CRLF gives one array element
            // per line.
            for (const QString& line : choice.snippet.split(u"\r\n"_s))
                body.append(vsCodeLiteral(line));
            // QJsonObject::insert replaces the value for a key that is already present, so there
            // is one entry per distinct choice key.
            file.insert(choice.key, QJsonObject{
                                        {u"prefix"_s, vsCodePrefix(window.key, choice.name)},
                                        {u"description"_s, vsCodeDescription(window, choice)},
                                        {u"body"_s, body},
                                    });
        }
    }
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

QByteArray printableSheet()
{
    QString page = u"<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
                   u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                   u"<title>Quarnel DedeCMS 标签速查</title>\n<style>"_s;
    page += kSheetStyle;
    page += u"</style>\n</head>\n<body>\n<header>\n<h1>Quarnel DedeCMS 标签速查</h1>\n"
            u"<input id=\"search\" type=\"search\" placeholder=\"搜索标题、代码或编号\" "
            u"aria-label=\"搜索\" autofocus>\n</header>\n<main>\n"_s;
    for (const CatalogueWindow& window : snippetCatalogue()) {
        // The window key becomes the section's id, which serves as an anchor inside the page.
        page += u"<section id=\""_s + window.key + u"\">\n<h2>"_s + window.caption.toHtmlEscaped() +
                u"</h2>\n"_s;
        for (const CatalogueChoice& choice : window.choices) {
            // The div id joins window key and ASCII name, for example "content-title". The .ids
            // span shows both the choice key and the prefix, and the script searches both.
            page += u"<div class=\"choice\" id=\""_s + window.key + u'-' + choice.name +
                    u"\">\n<button type=\"button\" class=\"copy\">复制</button>"_s + u"<h3>"_s +
                    choice.caption.toHtmlEscaped() + u"</h3><span class=\"ids\">"_s + choice.key +
                    u" · "_s + vsCodePrefix(window.key, choice.name) + u"</span>\n<pre><code>"_s +
                    withLineFeeds(choice.snippet).toHtmlEscaped() + u"</code></pre>\n"_s +
                    notesList(choice) + u"</div>\n"_s;
        }
        page += u"</section>\n"_s;
    }
    // The notice starts hidden; the search script shows it only when no choice matches.
    page += u"<p id=\"nothing\" hidden>没有匹配的标签。</p>\n</main>\n<script>"_s;
    page += kSheetScript;
    page += u"</script>\n</body>\n</html>\n"_s;
    // UTF-8, as the meta charset at the top declares.
    return page.toUtf8();
}
