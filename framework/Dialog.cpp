#include "framework/Dialog.h"

#include "framework/ApplicationContext.h"
#include "framework/ComboSelection.h"
#include "framework/MessageBox.h"
#include "framework/WebPane.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>

#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

Qt::WindowFlags windowFlagsFor(const DialogTemplate& t)
{
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t.windowStyles & AppWindow)
        flags |= Qt::Window;
    else if (t.windowStyles & ToolWindow)
        flags |= Qt::Tool;
    else
        flags |= Qt::Dialog;
    if (t.windowStyles & MinimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (t.windowStyles & MaximizeBox)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

QButtonGroup* radioSetOf(const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button ? button->group() : nullptr;
}

} // namespace

// --- data exchange ---------------------------------------------------------------------

void DataExchange::text(int controlId, QString& member)
{
    QWidget* widget = m_dialog.control(controlId);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        if (m_collecting) {
            member = edit->toPlainText().replace(u'\n', u"\r\n"_s);
            return;
        }
        const QString shown = QString(member).replace(u"\r\n"_s, u"\n"_s);
        if (edit->toPlainText() != shown)
            edit->setPlainText(shown);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        if (m_collecting) {
            member = line->text();
        } else if (line->text() != member) {
            line->setText(member);
            line->setCursorPosition(0); // a long text shows its start
        }
    }
}

void DataExchange::comboText(int controlId, QString& member)
{
    auto* combo = qobject_cast<QComboBox*>(m_dialog.control(controlId));
    if (!combo)
        return;
    if (m_collecting) {
        member = combo->currentText();
        return;
    }
    if (member.isEmpty()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        return;
    }
    // The entry the rule picks, with its full text; else the text as it is.
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.append(combo->itemText(i));
    const int picked = int(firstEntryBeginningWith(entries, member));
    combo->setCurrentIndex(picked);
    combo->setEditText(picked < 0 ? member : entries[picked]);
}

void DataExchange::pane(int controlId, WebPane*& member)
{
    if (!member)
        member = qobject_cast<WebPane*>(m_dialog.control(controlId));
}

// --- the dialog ------------------------------------------------------------------------

Dialog::Dialog(int templateNumber, QWidget* owner)
    : Dialog(dialogTemplateOrEmpty(templateNumber), owner)
{
}

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* owner)
    : QDialog(owner), m_template(dialogTemplate)
{
}

Dialog::~Dialog() = default;

int Dialog::doModal()
{
    const ApplicationContext* app = ApplicationContext::current();
    Dialog* mainWindow = app ? app->mainWindow() : nullptr;
    QWidget* owner = parentWidget();
    if (!owner && mainWindow && mainWindow != this)
        owner = mainWindow;
    setParent(owner, windowFlagsFor(m_template));
    setWindowModality(Qt::ApplicationModal);

    if (!build())
        return kSetupFailed;
    const bool frameworkSetsFocus = onInitDialog();
    centre();
    if (frameworkSetsFocus)
        setFirstFocus();
    return exec();
}

bool Dialog::build()
{
    if (m_template.number == 0) {
        m_setupError = u"window template missing"_s;
        return false;
    }
    setWindowTitle(m_template.caption);
    setFont(templateFont(m_template));
    setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildMenuBar();
    if (m_menuBar)
        layout->setMenuBar(m_menuBar);
    m_client = new QWidget(this);
    m_client->setFixedSize(clientSizeOf(m_template));
    layout->addWidget(m_client, 0, Qt::AlignLeft | Qt::AlignTop);
    if (!(m_template.windowStyles & MaximizeBox))
        layout->setSizeConstraint(QLayout::SetFixedSize);

    if (!buildControls(m_template, m_client, m_controls, m_setupError))
        return false;
    for (auto it = m_controls.byId.cbegin(); it != m_controls.byId.cend(); ++it) {
        const int id = it.key();
        if (auto* button = qobject_cast<QAbstractButton*>(it.value()))
            connect(button, &QAbstractButton::clicked, this, [this, id] { routeCommand(id); });
    }
    buildSystemMenu();
    installShortcuts();
    return true;
}

void Dialog::buildMenuBar()
{
    const MenuTemplate* menu = findMenu(m_template.menu);
    if (!menu)
        return;
    m_menuBar = new QMenuBar(this);
    for (const MenuBarEntry& entry : menu->entries) {
        if (entry.text.isEmpty()) {
            m_menuBar->addSeparator();
            continue;
        }
        QMenu* popup = m_menuBar->addMenu(entry.text);
        for (const MenuItemTemplate& item : entry.items) {
            if (item.text.isEmpty()) {
                popup->addSeparator();
                continue;
            }
            const int command = item.command;
            popup->addAction(item.text, this, [this, command] { routeCommand(command); });
        }
    }
}

void Dialog::buildSystemMenu()
{
    m_systemMenu = new QMenu(this);
    const unsigned styles = m_template.windowStyles;
    const auto add = [this](int command, const QString& text, bool enabled) {
        QAction* action =
            m_systemMenu->addAction(text, this, [this, command] { onSysCommand(command); });
        action->setEnabled(enabled);
        action->setData(command);
    };
    if (styles & (MinimizeBox | MaximizeBox))
        add(ScRestore, u"还原(&R)"_s, false);
    add(ScMove, u"移动(&M)"_s, true);
    if (styles & MinimizeBox)
        add(ScMinimize, u"最小化(&N)"_s, true);
    if (styles & MaximizeBox)
        add(ScMaximize, u"最大化(&X)"_s, true);
    m_systemMenu->addSeparator();
    add(ScClose, u"关闭(&C)\tAlt+F4"_s, true);
    connect(m_systemMenu, &QMenu::aboutToShow, this, [this] {
        const bool changed = isMinimized() || isMaximized();
        for (QAction* action : m_systemMenu->actions()) {
            if (action->data().toInt() == ScRestore)
                action->setEnabled(changed);
            else if (action->data().toInt() == ScMaximize)
                action->setEnabled(!isMaximized());
        }
    });
}

void Dialog::installShortcuts()
{
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        // F1 becomes the help command sent to the main window, wherever the focus is.
        const ApplicationContext* app = ApplicationContext::current();
        Dialog* target = app && app->mainWindow() ? app->mainWindow() : this;
        target->routeCommand(kHelpCommand);
    });
    // Esc is Cancel wherever the focus is, a web pane included: the pages have no use for it.
    auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(cancel, &QShortcut::activated, this, &Dialog::reject);
    auto* systemMenuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(systemMenuKey, &QShortcut::activated, this,
            [this] { showSystemMenu(mapToGlobal(QPoint(0, 0))); });
}

void Dialog::centre()
{
    adjustSize();
    const QWidget* owner = parentWidget();
    QRect area;
    if (owner)
        area = owner->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

void Dialog::setFirstFocus()
{
    for (QWidget* widget : std::as_const(m_controls.tabStops)) {
        if (widget->isEnabled() && !widget->isHidden()) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void Dialog::updateData(bool collect)
{
    DataExchange dx(*this, collect);
    doDataExchange(dx);
}

bool Dialog::onInitDialog()
{
    updateData(false);
    return true;
}

void Dialog::doDataExchange(DataExchange&) {}

void Dialog::onOK()
{
    updateData(true);
    QDialog::done(kCommandOk);
}

void Dialog::onCancel()
{
    QDialog::done(kCommandCancel);
}

void Dialog::accept()
{
    onOK();
}

void Dialog::reject()
{
    onCancel();
}

void Dialog::onSysCommand(int command)
{
    switch (command & 0xFFF0) {
    case ScClose:
        close();
        break;
    case ScMinimize:
        showMinimized();
        break;
    case ScMaximize:
        showMaximized();
        break;
    case ScRestore:
        showNormal();
        break;
    case ScMove:
        if (windowHandle())
            windowHandle()->startSystemMove();
        break;
    default:
        break;
    }
}

void Dialog::onCommand(int id, std::function<void()> handler)
{
    m_messageTable.insert(id, std::move(handler));
}

void Dialog::appendSystemMenuSeparator()
{
    m_systemMenu->addSeparator();
}

void Dialog::appendSystemMenuItem(int command, const QString& text)
{
    QAction* action =
        m_systemMenu->addAction(text, this, [this, command] { onSysCommand(command); });
    action->setData(command);
}

void Dialog::showSystemMenu(const QPoint& globalPos)
{
    m_systemMenu->popup(globalPos);
}

bool Dialog::routeCommand(int id)
{
    return ::routeCommand(*this, id, ApplicationContext::current());
}

bool Dialog::handleOwnCommand(int id)
{
    const auto handler = m_messageTable.constFind(id);
    if (handler != m_messageTable.cend()) {
        runHandler(*handler);
        return true;
    }
    // The dialog class's own table.
    if (id == kCommandOk) {
        runHandler([this] { onOK(); });
        return true;
    }
    if (id == kCommandCancel) {
        runHandler([this] { onCancel(); });
        return true;
    }
    return false;
}

CommandTarget* Dialog::commandOwner() const
{
    return qobject_cast<Dialog*>(parentWidget());
}

void Dialog::runHandler(const std::function<void()>& handler)
{
    // The last resort: an error escaping a handler is reported where it entered the window,
    // and the program carries on.
    try {
        handler();
    } catch (const std::exception& error) {
        const QString description = QString::fromLocal8Bit(error.what());
        const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&error);
        showMessage(this, description.isEmpty() ? loadString(kInternalErrorString) : description,
                    outOfMemory ? MessageIcon::Warning : MessageIcon::Stop);
    }
}

bool Dialog::focusNextPrevChild(bool next)
{
    // Tab walks the tab stops in template order, wrapping, like the platform's dialog
    // manager, from wherever the focus is, a control without a tab stop included. A radio
    // set is one stop, entered on its marked choice, and Tab leaves the set it is in.
    // Embedded views hand Tab back here when they are done with it.
    const QVector<QWidget*>& order = m_controls.tabOrder;
    const QVector<QWidget*>& controls = m_controls.inTemplateOrder;
    const qsizetype count = order.size();
    if (count == 0)
        return QDialog::focusNextPrevChild(next);
    const QWidget* focused = focusWidget();
    qsizetype here = -1;
    for (qsizetype i = 0; i < controls.size() && focused; ++i)
        if (controls[i] == focused || controls[i]->isAncestorOf(focused))
            here = i;
    const QButtonGroup* currentSet = here < 0 ? nullptr : radioSetOf(controls[here]);

    // The nearest stop after the focus; for Shift+Tab the nearest before it.
    qsizetype nearest = 0;
    while (nearest < count && controls.indexOf(order[nearest]) < here)
        ++nearest;
    if (next && nearest < count && controls.indexOf(order[nearest]) == here)
        ++nearest;
    if (!next)
        --nearest;
    for (qsizetype step = 0; step < count; ++step) {
        const qsizetype at = ((nearest + (next ? step : -step)) % count + count) % count;
        QWidget* candidate = order[at];
        const QButtonGroup* set = radioSetOf(candidate);
        if (set && set == currentSet)
            continue;
        if (set && set->checkedButton())
            candidate = set->checkedButton();
        if (candidate->isEnabled() && candidate->isVisibleTo(this)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Enter presses the focused push button; else the default button; else it is OK.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    if (focused && focused->isEnabled()) {
        focused->click();
        return;
    }
    for (QWidget* widget : std::as_const(m_controls.inTemplateOrder)) {
        auto* button = qobject_cast<QPushButton*>(widget);
        if (button && button->isDefault() && button->isEnabled()) {
            button->click();
            return;
        }
    }
    onOK();
}

void Dialog::contextMenuEvent(QContextMenuEvent* event)
{
    // The window's background: the client area, a label or a group frame.
    QWidget* under = childAt(event->pos());
    if (!under || under == m_client || qobject_cast<QLabel*>(under) ||
        qobject_cast<QGroupBox*>(under)) {
        showSystemMenu(event->globalPos());
        return;
    }
    QDialog::contextMenuEvent(event);
}
