/*
 * Runs the main window: the constructor ties each button and menu command to a tool window opened
 * modally, a page in the system browser, or a message box. doDataExchange binds the three web
 * panes, which onInitDialog points at fixed pages after adding an About item to the system menu.
 * onSysCommand opens the about box for that item, and paintEvent draws the program icon centred
 * while the window is minimized.
 */
#include "ui/main/MainWindow.h"

#include "QuarnelSettings.h"
#include "dialogcore/PageAddress.h"
#include "framework/MessageBox.h"
#include "framework/SystemBrowser.h"
#include "framework/WebPane.h"
#include "resources/MainMenu.h"
#include "resources/Resources.h"
#include "resources/templates/MainWindowTemplate.h"
#include "ui/generator/ArticleListGeneratorWindow.h"
#include "ui/main/AboutBox.h"
#include "ui/promo/TutorialOfferWindow.h"
#include "ui/snippets/ContentPageTagsWindow.h"
#include "ui/snippets/DatabaseStatementsWindow.h"
#include "ui/snippets/HomePageTagsWindow.h"
#include "ui/snippets/HotTagsWindow.h"
#include "ui/snippets/ListPageTagsWindow.h"

#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens a tool window the way every opening does: a fresh object, run modally, result
// ignored, destroyed on return.
template <class Window> void openToolWindow()
{
    // Each opening constructs a new window, so no state carries over from an earlier opening of
    // the same tool.
    Window window;
    window.doModal();
}

} // namespace

QPoint minimizedIconPosition(QSize client, QSize icon)
{
    // Adding 1 before halving rounds an odd leftover up when the icon is smaller: a client 101
    // wide and an icon 32 wide give (101 - 32 + 1) / 2 = 35, while a client 20 wide gives (20 - 32
    // + 1) / 2 = -5, as integer division truncates toward zero.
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

MainWindow::MainWindow(QWidget* owner)
    : Dialog(MainWindowTemplate::Number, owner), m_icon(programIcon())
{
    using namespace MainWindowTemplate;
    onCommand(TutorialOfferButton, &openToolWindow<TutorialOfferWindow>);
    onCommand(HotTagsButton, &openToolWindow<HotTagsWindow>);
    onCommand(GeneratorButton, &openToolWindow<ArticleListGeneratorWindow>);
    onCommand(HomePageTagsButton, &openToolWindow<HomePageTagsWindow>);
    onCommand(ListPageTagsButton, &openToolWindow<ListPageTagsWindow>);
    onCommand(ContentPageTagsButton, &openToolWindow<ContentPageTagsWindow>);
    onCommand(DatabaseStatementsButton, &openToolWindow<DatabaseStatementsWindow>);
    onCommand(SiteCopyRequestButton,
              [] { openInSystemBrowser(pageAddress(u"/guding/fangzhan.html")); });
    onCommand(AdvertisingButton, [this] { showMessage(this, advertisingMessage()); });
    onCommand(SinglePageTagsButton, [this] { showMessage(this, u"请等待更新"_s); });
    onCommand(MainMenu::ContactAuthor, [this] { showMessage(this, contactMessage()); });
}

void MainWindow::doDataExchange(DataExchange& dx)
{
    using namespace MainWindowTemplate;
    dx.pane(RightPane, m_rightPane);
    dx.pane(BottomPane, m_bottomPane);
    dx.pane(BannerPane, m_bannerPane);
}

bool MainWindow::onInitDialog()
{
    Dialog::onInitDialog();

    const QString aboutText = loadString(kAboutItemString);
    if (systemMenu() && !aboutText.isEmpty()) {
        systemMenu()->addSeparator();
        systemMenu()->appendItem(kAboutCommand, aboutText);
    }
    setWindowIcon(m_icon);

    m_rightPane->navigate(pageAddress(u"/guding/softindex.html"));
    m_bottomPane->navigate(pageAddress(u"/fengxiong/fengxiong.html"));
    m_bannerPane->navigate(pageAddress(u"/guding/indexbaby.html"));
    return true;
}

void MainWindow::onSysCommand(int command)
{
    // The low four bits are cleared before comparing, so command 17 still matches kAboutCommand,
    // 16; every other command goes to the base handler.
    if ((command & 0xFFF0) == kAboutCommand) {
        AboutBox about;
        about.doModal();
        return;
    }
    Dialog::onSysCommand(command);
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    if (!isMinimized()) {
        Dialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QSize iconSize(32, 32);
    painter.drawPixmap(minimizedIconPosition(size(), iconSize), m_icon.pixmap(iconSize));
}
