/*
 * Builds the tutorial offer window from template 141: button 1000 opens a site page in the system
 * browser, and button 1001 shows a message.
 */
#include "promo/BuyClass.h"

#include "framework/MessageBox.h"
#include "ui/web/PageAddress.h"
#include "ui/web/SystemBrowser.h"

using namespace Qt::Literals::StringLiterals;

CBuyClass::CBuyClass(QWidget* owner) : Dialog(IDD, owner)
{
    onCommand(1000, [] { openInSystemBrowser(pageAddress(u"/guding/zizhuan.html")); });
    onCommand(1001, [this] { showMessage(this, u"请等待观望更新"_s); });
}
