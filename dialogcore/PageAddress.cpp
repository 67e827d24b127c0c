/*
 * Builds a promotional-site address by appending the path unchanged to the site address.
 */
#include "dialogcore/PageAddress.h"

#include "QuarnelSettings.h"

QString pageAddress(QStringView path)
{
    return QString::fromUtf16(kPromoSiteAddress).append(path);
}
