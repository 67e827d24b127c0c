#pragma once

#include "framework/CommandRouting.h"
#include "framework/TemplateBuilder.h"
#include "resources/DialogTemplate.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>

class WebPane;
class QMenu;
class QMenuBar;

inline constexpr int kCommandOk = 1;
inline constexpr int kCommandCancel = 2;
inline constexpr int kSetupFailed = -1;

// System commands of the window's own system menu.
enum SystemCommand : int
{
    ScSize = 0xF000,
    ScMove = 0xF010,
    ScMinimize = 0xF020,
    ScMaximize = 0xF030,
    ScClose = 0xF060,
    ScRestore = 0xF120,
};

class Dialog;

// Data exchange in one direction: refreshing copies members into controls, collecting
// copies controls into members.
class DataExchange
{
public:
    DataExchange(Dialog& dialog, bool collecting) : m_dialog(dialog), m_collecting(collecting) {}
    bool collecting() const { return m_collecting; }

    // An edit box. Refreshing replaces the box's text only when it differs. A multi-line
    // box holds CRLF line breaks in the member.
    void text(int controlId, QString& member);
    // A combo box with an editable field.
    void comboText(int controlId, QString& member);
    // Attaches a pane member to its control on the first exchange.
    void pane(int controlId, WebPane*& member);

private:
    Dialog& m_dialog;
    bool m_collecting;
};

// The modal dialog base: a window built from its template, run modally.
class Dialog : public QDialog, public CommandTarget
{
    Q_OBJECT

public:
    explicit Dialog(int templateNumber, QWidget* owner = nullptr);
    Dialog(const DialogTemplate& dialogTemplate, QWidget* owner);
    ~Dialog() override;

    // Builds the window, initialises it and runs it modally. Returns 1 (OK), 2 (Cancel) or
    // -1 when the window could not be set up.
    int doModal();

    int templateNumber() const { return m_template.number; }
    const DialogTemplate& dialogTemplate() const { return m_template; }
    QWidget* control(int id) const { return m_controls.byId.value(id); }
    // Every control, labels and frames included, in template order.
    const QVector<QWidget*>& controlsInTemplateOrder() const { return m_controls.inTemplateOrder; }
    QMenuBar* menuBar() const { return m_menuBar; }
    QMenu* systemMenu() const { return m_systemMenu; }
    QString setupError() const { return m_setupError; }

    // Refreshes (collect = false) or collects (collect = true) the controls.
    void updateData(bool collect);

    // Delivers a command arising in this window: its own table, then the owner chain and
    // the application for forwarded numbers.
    bool routeCommand(int id);
    void showSystemMenu(const QPoint& globalPos);

    bool handleOwnCommand(int id) override;
    CommandTarget* commandOwner() const override;

    void accept() override;
    void reject() override;

protected:
    // Default: refresh the controls and let the framework set the focus (returns true).
    virtual bool onInitDialog();
    virtual void doDataExchange(DataExchange& dx);
    virtual void onOK();
    virtual void onCancel();
    virtual void onSysCommand(int command);

    void onCommand(int id, std::function<void()> handler);
    void appendSystemMenuSeparator();
    void appendSystemMenuItem(int command, const QString& text);

    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool build();
    void buildMenuBar();
    void buildSystemMenu();
    void installShortcuts();
    void centre();
    void setFirstFocus();
    void runHandler(const std::function<void()>& handler);

    const DialogTemplate& m_template;
    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_systemMenu = nullptr;
    BuiltControls m_controls;
    QString m_setupError;
    QHash<int, std::function<void()>> m_messageTable;
};
