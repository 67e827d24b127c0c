#pragma once

#include "framework/Dialog.h"

#include <QIcon>
#include <QPoint>
#include <QSize>

class WebPane;

// Where the icon of the minimized window is drawn: centred in the client area, the
// halves truncated toward zero.
QPoint minimizedIconPosition(QSize client, QSize icon);

// The message texts of the main window, with the author contact number filled in.
QString advertisingMessage();
QString contactMessage();

// The main window.
class MainWindow : public Dialog
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* owner = nullptr);

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
    void onSysCommand(int command) override;
    void paintEvent(QPaintEvent* event) override;

private:
    WebPane* m_rightPane = nullptr;
    WebPane* m_bottomPane = nullptr;
    WebPane* m_bannerPane = nullptr;
    QIcon m_icon;
};
