#include "framework/SystemBrowser.h"

#include <QDesktopServices>
#include <QUrl>

void openInSystemBrowser(const QString& address)
{
    // The address is parsed as a QUrl and handed to QDesktopServices.
    QDesktopServices::openUrl(QUrl(address));
}
