#include "framework/TemplateBuilder.h"

#include "dialogcore/RadioSets.h"
#include "framework/KeyboardNavigation.h"
#include "framework/WebPane.h"
#include "resources/Resources.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCollator>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A multi-line edit box. It leaves Enter to the window, and Tab moves the focus as in any
// dialog.
class MultiLineEdit : public QPlainTextEdit
{
public:
    explicit MultiLineEdit(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusInEvent(event);
        // Tab into an edit box selects its text, ready to copy.
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
            selectAll();
    }
};

// A single-line box takes what is pasted, dropped or typed into it only up to its first
// line break. The box never holds a break, so the first one came with the text just put
// in, which ends at the caret.
class SingleLineInput : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        qsizetype lineBreak = 0;
        while (lineBreak < input.size() && input[lineBreak] != u'\r' && input[lineBreak] != u'\n')
            ++lineBreak;
        if (lineBreak < input.size()) {
            const qsizetype insertedEnd = pos > lineBreak ? pos : input.size();
            input.remove(lineBreak, insertedEnd - lineBreak);
            pos = int(lineBreak);
        }
        return Acceptable;
    }
};

// While a combo box's list is open, Esc is the list's: it closes the list and leaves the
// window open. The window's Esc shortcut would otherwise take the key first.
class OpenListKeepsEsc : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            event->accept();
        return false;
    }
};

void installFontSubstitutes()
{
    static const bool installed = [] {
        QFont::insertSubstitutions(
            u"宋体"_s, {u"AR PL UMing CN"_s, u"Noto Serif CJK SC"_s, u"WenQuanYi Zen Hei"_s});
        QFont::insertSubstitutions(
            u"黑体"_s, {u"WenQuanYi Zen Hei"_s, u"Noto Sans CJK SC"_s, u"AR PL UMing CN"_s});
        return true;
    }();
    Q_UNUSED(installed);
}

Qt::FocusPolicy focusPolicyFor(const ControlTemplate& control)
{
    switch (control.kind) {
    case ControlKind::GroupBox:
    case ControlKind::StaticText:
    case ControlKind::Icon:
        return Qt::NoFocus;
    case ControlKind::AutoRadioButton:
        return Qt::StrongFocus; // each radio set is a tab stop
    default:
        return (control.styles & TabStop) ? Qt::StrongFocus : Qt::ClickFocus;
    }
}

QWidget* createEdit(const ControlTemplate& control, QWidget* parent)
{
    const bool framed = control.styles & (Border | Sunken);
    if (control.styles & MultiLine) {
        auto* edit = new MultiLineEdit(parent);
        // Without horizontal scrolling the lines wrap at the box's edge.
        edit->setLineWrapMode((control.styles & AutoHScroll) ? QPlainTextEdit::NoWrap
                                                             : QPlainTextEdit::WidgetWidth);
        edit->setFrameShape(framed ? QFrame::StyledPanel : QFrame::NoFrame);
        edit->setVerticalScrollBarPolicy((control.styles & VScrollBar) ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAsNeeded);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return edit;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(framed);
    edit->setValidator(new SingleLineInput(edit));
    return edit;
}

QWidget* createComboBox(const ControlTemplate& control, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setValidator(new SingleLineInput(combo));
    combo->view()->installEventFilter(new OpenListKeepsEsc(combo));
    QStringList entries = control.comboEntries;
    // A sorted list: a stable Chinese collation, equal entries kept in insertion order.
    const QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const QString& a, const QString& b) { return collator(a, b); });
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
    return combo;
}

QWidget* createControl(const ControlTemplate& control, QWidget* parent, QString& error)
{
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
        auto* button = new QPushButton(control.text, parent);
        button->setAutoDefault(false); // Enter is the dialog's to route
        button->setDefault(control.kind == ControlKind::DefaultPushButton);
        return button;
    }
    case ControlKind::AutoRadioButton:
        // Auto-exclusive, so that it is announced as a radio button; its radio set's button
        // group, not its parent widget, decides which choices exclude each other.
        return new Choice(control.text, parent);
    case ControlKind::GroupBox:
        return new QGroupBox(control.text, parent);
    case ControlKind::StaticText: {
        auto* label = new QLabel(control.text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::Icon: {
        auto* label = new QLabel(parent);
        label->setPixmap(programIcon().pixmap(32, 32));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::Edit:
        return createEdit(control, parent);
    case ControlKind::ComboBox:
        return createComboBox(control, parent);
    case ControlKind::WebPane:
        return WebPane::create(parent, error);
    }
    return nullptr;
}

// The substitute faces run a little larger than the faces the layouts were drawn with, so
// a label grows until it shows its whole text; the window keeps its size. A label one line
// high keeps its text on one line and grows wider, a taller one wraps and grows downwards.
void fitLabel(QLabel* label)
{
    const QFontMetrics metrics(label->font());
    if (label->height() < 2 * metrics.lineSpacing()) {
        label->setWordWrap(false);
        label->resize(label->size().expandedTo(label->sizeHint()));
        return;
    }
    label->resize(label->width(), qMax(label->height(), label->heightForWidth(label->width())));
}

// A combo box's template height includes its open list. Closed, it is one line high; the
// rest of the height is how many entries the open list shows.
void fitComboBox(QComboBox* combo)
{
    const int dropped = combo->height();
    const int field = combo->sizeHint().height();
    combo->resize(combo->width(), field);
    const int entry = combo->view()->sizeHintForRow(0);
    const int entryHeight = entry > 0 ? entry : combo->fontMetrics().height();
    combo->setMaxVisibleItems(qMax(1, (dropped - field) / entryHeight));
}

} // namespace

QFont templateFont(const DialogTemplate& dialogTemplate)
{
    installFontSubstitutes();
    QFont font(dialogTemplate.fontFace);
    font.setPixelSize(mulDiv(dialogTemplate.pointSize, 96, 72));
    return font;
}

BaseUnits baseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    return baseUnitsFromMetrics(
        metrics.horizontalAdvance(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s),
        metrics.height());
}

// The icon lives in the widgets library's compiled-in resources. A static library's
// resources are linked in only when something registers them, which must be done outside
// any namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(resources);
}

QIcon programIcon()
{
    static const bool registered = [] {
        registerResources();
        return true;
    }();
    Q_UNUSED(registered);
    return QIcon(iconResourcePath());
}

QSize clientSizeOf(const DialogTemplate& dialogTemplate)
{
    return dialogUnitsToPixels(dialogTemplate.width, dialogTemplate.height,
                               baseUnitsOf(templateFont(dialogTemplate)));
}

bool buildControls(const DialogTemplate& dialogTemplate, QWidget* client, BuiltControls& built,
                   QString& error)
{
    // Each radio set's button group lists its choices in template order.
    QHash<int, QButtonGroup*> setOfChoice;
    for (const QVector<int>& set : radioSets(dialogTemplate)) {
        auto* group = new QButtonGroup(client);
        group->setExclusive(true);
        for (int id : set)
            setOfChoice.insert(id, group);
    }

    const BaseUnits units = baseUnitsOf(templateFont(dialogTemplate));
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = createControl(control, client, error);
        if (!widget)
            return false;
        widget->setGeometry(dialogUnitsToPixels(control.rect, units));
        if (control.kind == ControlKind::StaticText)
            fitLabel(static_cast<QLabel*>(widget));
        else if (control.kind == ControlKind::ComboBox)
            fitComboBox(static_cast<QComboBox*>(widget));
        widget->setFocusPolicy(focusPolicyFor(control));
        if (control.id != kNoControlId)
            built.byId.insert(control.id, widget);
        built.inTemplateOrder.append(widget);
        if (control.styles & TabStop) {
            built.tabStops.append(widget);
            built.tabOrder.append(widget);
        }
        if (QButtonGroup* set = setOfChoice.value(control.id)) {
            // A radio set is a stop of the Tab key at the place of its first choice.
            if (set->buttons().isEmpty())
                built.tabOrder.append(widget);
            set->addButton(static_cast<QRadioButton*>(widget), control.id);
        }
    }
    return true;
}
