#pragma once

#include "dialogcore/CommandRouting.h"
#include "framework/DataExchange.h"
#include "framework/SystemMenu.h"
#include "framework/TemplateBuilder.h"
#include "resources/DialogTemplate.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>

class QMenuBar;

inline constexpr int kCommandOk = 1;
inline constexpr int kCommandCancel = 2;
inline constexpr int kSetupFailed = -1;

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
    SystemMenu* systemMenu() const { return m_systemMenu; }
    QString setupError() const { return m_setupError; }

    // Copies the members into the controls.
    void refreshControls();
    // Copies the controls into the members.
    void collectControls();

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

    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool build();
    void buildMenuBar();
    void installShortcuts();
    void centre();
    void setFirstFocus();
    void runHandler(const std::function<void()>& handler);

    const DialogTemplate& m_template;
    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
    SystemMenu* m_systemMenu = nullptr;
    BuiltControls m_controls;
    QString m_setupError;
    QHash<int, std::function<void()>> m_messageTable;
};
