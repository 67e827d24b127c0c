#pragma once

#include "framework/Dialog.h"

#include <QIcon>
#include <QPoint>
#include <QSize>

class CWebBrowser2;

// Where the icon of the minimized window is drawn: centred in the client area, the
// halves truncated toward zero.
QPoint minimizedIconPosition(QSize client, QSize icon);

// The message texts of the main window, with the author contact number filled in.
QString advertisingMessage();
QString contactMessage();

// The main window.
class CQuarnelDlg : public Dialog
{
    Q_OBJECT

public:
    enum
    {
        IDD = 102
    };
    explicit CQuarnelDlg(QWidget* owner = nullptr);

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
    void onSysCommand(int command) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CWebBrowser2* m_rightPane = nullptr;  // 1003
    CWebBrowser2* m_bottomPane = nullptr; // 1043
    CWebBrowser2* m_bannerPane = nullptr; // 1041
    QIcon m_icon;
};
