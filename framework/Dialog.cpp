/*
 * Runs a window built from its template as an application-modal dialog. doModal gives it an owner,
 * falling back to the main window, then builds the menu bar, client area and controls, calls
 * onInitDialog, centres the window and sets the first focus before exec. Button clicks and menu
 * items become command ids passed to routeCommand; the window's own part is handleOwnCommand,
 * whose handlers run inside runHandler so that an exception ends as a message box. Members and
 * controls are exchanged through doDataExchange, once per refresh or collect.
 */
#include "framework/Dialog.h"

#include "framework/ApplicationContext.h"
#include "framework/KeyboardNavigation.h"
#include "framework/MessageBox.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every window gets a title bar, system menu and close button; AppWindow wins over ToolWindow, and
// with neither it is a dialog. The minimize and maximize buttons follow their own style bits.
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

} // namespace

Dialog::Dialog(int templateNumber, QWidget* owner)
    : Dialog(dialogTemplateOrEmpty(templateNumber), owner)
{
}

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* owner)
    : QDialog(owner), m_template(dialogTemplate)
{
}

Dialog::~Dialog() = default;

// A window without an owner is placed over the main window, unless it is the main window itself.
// When build fails nothing is shown and kSetupFailed comes back, with setupError saying why.
// Centring follows onInitDialog so that any size change it makes is counted; when onInitDialog
// returns false, the focus is left as it set it.
int Dialog::doModal()
{
    const ApplicationContext* app = ApplicationContext::current();
    Dialog* mainWindow = app ? app->mainWindow() : nullptr;
    QWidget* owner = parentWidget();
    if (!owner && mainWindow && mainWindow != this)
        owner = mainWindow;
    // setParent with flags replaces the window flags, so the template's style takes effect here,
    // before the window is shown.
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
    // A template numbered 0 counts as missing, and nothing is built.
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
    // The client area has the template's fixed size; without a maximize box the layout also fixes
    // the window to it, so it cannot be resized.
    m_client->setFixedSize(clientSizeOf(m_template));
    layout->addWidget(m_client, 0, Qt::AlignLeft | Qt::AlignTop);
    if (!(m_template.windowStyles & MaximizeBox))
        layout->setSizeConstraint(QLayout::SetFixedSize);

    if (!buildControls(m_template, m_client, m_controls, m_setupError))
        return false;
    // Every button, check boxes and radio choices included, sends its control id as a command when
    // clicked.
    for (auto it = m_controls.byId.cbegin(); it != m_controls.byId.cend(); ++it) {
        const int id = it.key();
        if (auto* button = qobject_cast<QAbstractButton*>(it.value()))
            connect(button, &QAbstractButton::clicked, this, [this, id] { routeCommand(id); });
    }
    m_systemMenu = new SystemMenu(this, m_template.windowStyles,
                                  [this](int command) { onSysCommand(command); });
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
        // Empty text marks a separator at both levels; each item routes its command number just as
        // a button routes its id.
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
    // Only an open combo box list takes Esc first (TemplateBuilder).
    auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(cancel, &QShortcut::activated, this, &Dialog::reject);
    auto* systemMenuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(systemMenuKey, &QShortcut::activated, this,
            [this] { showSystemMenu(mapToGlobal(QPoint(0, 0))); });
}

void Dialog::centre()
{
    // adjustSize comes first so that width and height are final. The window is centred on its
    // owner's frame, else on the primary screen's available area, and stays where it is when
    // neither is valid.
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
    // The first tab stop that is enabled and not hidden takes the focus; with none, the focus is
    // left to Qt.
    for (QWidget* widget : std::as_const(m_controls.tabStops)) {
        if (widget->isEnabled() && !widget->isHidden()) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void Dialog::refreshControls()
{
    DataExchange dx(m_controls.byId, DataExchange::Direction::Refresh);
    doDataExchange(dx);
}

void Dialog::collectControls()
{
    DataExchange dx(m_controls.byId, DataExchange::Direction::Collect);
    doDataExchange(dx);
}

bool Dialog::onInitDialog()
{
    refreshControls();
    return true;
}

void Dialog::doDataExchange(DataExchange&) {}

void Dialog::onOK()
{
    // The members are collected before the dialog closes with 1, so the caller can read them once
    // doModal returns.
    collectControls();
    QDialog::done(kCommandOk);
}

void Dialog::onCancel()
{
    QDialog::done(kCommandCancel);
}

// accept and reject go through the overridable onOK and onCancel, so QDialog's own paths and the
// Esc shortcut reach subclasses too.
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
    performSystemCommand(this, command);
}

void Dialog::onCommand(int id, std::function<void()> handler)
{
    // A later handler for the same id replaces an earlier one; the table is consulted before the
    // built-in OK and Cancel in handleOwnCommand.
    m_messageTable[id] = std::move(handler);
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
    // An unknown id returns false, leaving it to the routing that called this.
    return false;
}

CommandTarget* Dialog::commandOwner() const
{
    // The owner counts only when the parent widget is a Dialog; otherwise this is null and the
    // chain ends here.
    return qobject_cast<Dialog*>(parentWidget());
}

void Dialog::runHandler(const std::function<void()>& handler)
{
    // The last resort: an error escaping a handler is reported where it entered the window,
    // and the program carries on.
    try {
        handler();
    } catch (const std::exception& error) {
        // An empty what() falls back to the program's internal-error text; bad_alloc gets the
        // warning icon and every other std::exception the stop icon. Exceptions not derived from
        // std::exception are not caught here.
        const QString description = QString::fromLocal8Bit(error.what());
        const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&error);
        showMessage(this, description.isEmpty() ? loadString(kInternalErrorString) : description,
                    outOfMemory ? MessageIcon::Warning : MessageIcon::Stop);
    }
}

bool Dialog::focusNextPrevChild(bool next)
{
    // Embedded views hand Tab back here when they are done with it.
    if (m_controls.tabOrder.isEmpty())
        return QDialog::focusNextPrevChild(next);
    // The result is returned as is: false means no stop could take the focus.
    return moveFocusToNextTabStop(this, m_controls, next);
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only Enter without modifiers, or keypad Enter, is handled here; any other modifier goes on
    // to QDialog.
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
    // The default button is looked for in template order, so the first enabled default wins. With
    // none, OK runs directly and collects the controls.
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
    // childAt gives null over the dialog itself, which counts as background as well.
    if (!under || under == m_client || qobject_cast<QLabel*>(under) ||
        qobject_cast<QGroupBox*>(under)) {
        showSystemMenu(event->globalPos());
        return;
    }
    QDialog::contextMenuEvent(event);
}
