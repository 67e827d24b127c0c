#include "framework/TemplateBuilder.h"

#include "framework/RadioSets.h"
#include "framework/WebPane.h"
#include "resources/Resources.h"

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

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A multi-line edit box. Without want-return it leaves Enter to the window, and Tab moves
// the focus as in any dialog.
class MultiLineEdit : public QPlainTextEdit
{
public:
    MultiLineEdit(bool wantReturn, QWidget* parent)
        : QPlainTextEdit(parent), m_wantReturn(wantReturn)
    {
        setTabChangesFocus(true);
        setLineWrapMode(QPlainTextEdit::NoWrap);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && !m_wantReturn) {
            event->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

private:
    bool m_wantReturn;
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
    default:
        return (control.styles & TabStop) ? Qt::StrongFocus : Qt::ClickFocus;
    }
}

QWidget* createEdit(const ControlTemplate& control, QWidget* parent)
{
    const bool framed = control.styles & (Border | Sunken);
    if (control.styles & MultiLine) {
        auto* edit = new MultiLineEdit(control.styles & WantReturn, parent);
        edit->setFrameShape(framed ? QFrame::StyledPanel : QFrame::NoFrame);
        edit->setVerticalScrollBarPolicy((control.styles & VScrollBar) ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAsNeeded);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return edit;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(framed);
    return edit;
}

QWidget* createComboBox(const ControlTemplate& control, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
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
    case ControlKind::AutoRadioButton: {
        auto* radio = new QRadioButton(control.text, parent);
        radio->setAutoExclusive(false); // the radio set decides, not the parent widget
        return radio;
    }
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
        label->setPixmap(QIcon(iconResourcePath()).pixmap(32, 32));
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

// The substitute faces run a little wider than the faces the layouts were drawn with. A
// label one line high would wrap its last characters out of sight, so it keeps its text on
// one line and grows to show it whole.
void fitOneLineLabel(QLabel* label)
{
    const QFontMetrics metrics(label->font());
    if (label->height() >= 2 * metrics.lineSpacing())
        return;
    label->setWordWrap(false);
    const int textWidth = metrics.horizontalAdvance(label->text());
    if (textWidth > label->width())
        label->resize(textWidth, label->height());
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

QSize clientSizeOf(const DialogTemplate& dialogTemplate)
{
    return dialogUnitsToPixels(dialogTemplate.width, dialogTemplate.height,
                               baseUnitsOf(templateFont(dialogTemplate)));
}

bool buildControls(const DialogTemplate& dialogTemplate, QWidget* client, BuiltControls& built,
                   QString& error)
{
    const BaseUnits units = baseUnitsOf(templateFont(dialogTemplate));
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = createControl(control, client, error);
        if (!widget)
            return false;
        widget->setGeometry(dialogUnitsToPixels(control.rect, units));
        if (control.kind == ControlKind::StaticText)
            fitOneLineLabel(static_cast<QLabel*>(widget));
        widget->setFocusPolicy(focusPolicyFor(control));
        if (control.id != kNoControlId)
            built.byId.insert(control.id, widget);
        built.inTemplateOrder.append(widget);
        if (control.styles & TabStop)
            built.tabStops.append(widget);
    }
    for (const QVector<int>& set : radioSets(dialogTemplate)) {
        auto* group = new QButtonGroup(client);
        group->setExclusive(true);
        for (int id : set)
            group->addButton(static_cast<QRadioButton*>(built.byId.value(id)), id);
        built.radioSets.append(group);
    }
    return true;
}
