/*
 * Runs the same main window with template IDD, addressing its buttons, menu command and panes by
 * plain numeric ids. The constructor ties each id to a modal tool window, a page in the system
 * browser or a message box. doDataExchange binds the three CWebBrowser2 panes that onInitDialog
 * navigates, and onSysCommand opens CAboutDlg for the system menu item it adds.
 */
#include "ui/main/QuarnelDlg.h"

#include "QuarnelSettings.h"
#include "framework/MessageBox.h"
#include "generator/DMmake.h"
#include "promo/BuyClass.h"
#include "resources/Resources.h"
#include "snippets/AccessClass.h"
#include "snippets/HotDlg.h"
#include "snippets/InClass.h"
#include "snippets/Index.h"
#include "snippets/ShopClass.h"
#include "ui/main/AboutDlg.h"
#include "ui/web/PageAddress.h"
#include "ui/web/SystemBrowser.h"
#include "ui/web/WebBrowser2.h"

#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens a tool window the way every opening does: a fresh object, run modally, result
// ignored, destroyed on return.
template <class Window> void openToolWindow()
{
    Window window;
    window.doModal();
}

} // namespace

QPoint minimizedIconPosition(QSize client, QSize icon)
{
    // Half the leftover space, rounded up when it is odd and positive: a client 80 high and an
    // icon 32 high give (80 - 32 + 1) / 2 = 24.
    return {(client.width() - icon.width() + 1) / 2, (client.height() - icon.height() + 1) / 2};
}

QString advertisingMessage()
{
    return u"请联系作者QQ："_s + QString::fromUtf16(kAuthorContactNumber) +
           u"，广告合作一般是月付形式，每月付款一次，广告都是投放在“请其他高手仿站”模块里面"_s;
}

QString contactMessage()
{
    return u"如有问题请联系作者QQ："_s + QString::fromUtf16(kAuthorContactNumber);
}

CQuarnelDlg::CQuarnelDlg(QWidget* owner) : Dialog(IDD, owner), m_icon(iconResourcePath())
{
    onCommand(1000, &openToolWindow<CBuyClass>);
    onCommand(1004, &openToolWindow<CHotDlg>);
    onCommand(1005, &openToolWindow<CDMmake>);
    onCommand(1007, &openToolWindow<CIndex>);
    onCommand(1008, &openToolWindow<CShopClass>);
    onCommand(1009, &openToolWindow<CInClass>);
    onCommand(1011, &openToolWindow<CAccessClass>);
    onCommand(1001, [] { openInSystemBrowser(pageAddress(u"/guding/fangzhan.html")); });
    onCommand(1002, [this] { showMessage(this, advertisingMessage()); });
    onCommand(1010, [this] { showMessage(this, u"请等待更新"_s); });
    onCommand(32775, [this] { showMessage(this, contactMessage()); });
}

void CQuarnelDlg::doDataExchange(DataExchange& dx)
{
    // These ids have to match controls of template IDD; each pane pointer stays null until bound
    // here, and onInitDialog calls through all three.
    dx.pane(1003, m_rightPane);
    dx.pane(1043, m_bottomPane);
    dx.pane(1041, m_bannerPane);
}

bool CQuarnelDlg::onInitDialog()
{
    Dialog::onInitDialog();

    const QString aboutText = loadString(kAboutItemString);
    if (systemMenu() && !aboutText.isEmpty()) {
        appendSystemMenuSeparator();
        appendSystemMenuItem(kAboutCommand, aboutText);
    }
    setWindowIcon(m_icon);

    m_rightPane->Navigate(pageAddress(u"/guding/softindex.html"));
    m_bottomPane->Navigate(pageAddress(u"/fengxiong/fengxiong.html"));
    m_bannerPane->Navigate(pageAddress(u"/guding/indexbaby.html"));
    return true;
}

void CQuarnelDlg::onSysCommand(int command)
{
    // Masking with 0xFFF0 drops the low four bits, so any command from 16 to 31 opens the about
    // box.
    if ((command & 0xFFF0) == kAboutCommand) {
        CAboutDlg about;
        about.doModal();
        return;
    }
    Dialog::onSysCommand(command);
}

void CQuarnelDlg::paintEvent(QPaintEvent* event)
{
    // When minimized, the base painting is skipped and only the 32 by 32 icon is drawn.
    if (!isMinimized()) {
        Dialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QSize iconSize(32, 32);
    painter.drawPixmap(minimizedIconPosition(size(), iconSize), m_icon.pixmap(iconSize));
}
