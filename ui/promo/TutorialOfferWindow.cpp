/*
 * Shows the tutorial offer: one button opens a fixed page in the system browser, the other shows a
 * fixed message owned by this window, and neither handler closes it.
 */
#include "ui/promo/TutorialOfferWindow.h"

#include "dialogcore/PageAddress.h"
#include "framework/MessageBox.h"
#include "framework/SystemBrowser.h"
#include "resources/templates/TutorialOfferTemplate.h"

using namespace Qt::Literals::StringLiterals;

using namespace TutorialOfferTemplate;

TutorialOfferWindow::TutorialOfferWindow(QWidget* owner) : Dialog(Number, owner)
{
    onCommand(TaobaoButton, [] { openInSystemBrowser(pageAddress(u"/guding/zizhuan.html")); });
    onCommand(OfficialSiteButton, [this] { showMessage(this, u"请等待观望更新"_s); });
}
