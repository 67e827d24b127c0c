#pragma once

#include "dedecms/CheckRules.h"

#include <QByteArrayView>
#include <QString>

struct SiteKnowledge;

// The rules that need the user's own site, each in the file named after it. Each message
// function words what DedeCMS does with a value the site lacks, in Chinese, or returns an
// empty text when the site has it or never said (its database was not read).
const CheckRule& unknownCategoryRule();
const CheckRule& unknownModelRule();
const CheckRule& unknownFlagRule();
const CheckRule& unknownSettingRule();

// `typeids`: typeid='5' or typeid='5,7'.
QString unknownCategoryMessage(const SiteKnowledge& site, QByteArrayView typeids);
// `channelid`: channelid='17'.
QString unknownModelMessage(const SiteKnowledge& site, QByteArrayView channelid);
// `flags`: flag='h,c', split as DedeCMS splits it.
QString unknownFlagMessage(const SiteKnowledge& site, QByteArrayView flags);
// `name`: what {dede:global.NAME/} or {dede:global name='NAME'/} prints; only cfg_ names are
// judged, any other global may be set by a page.
QString unknownSettingMessage(const SiteKnowledge& site, QByteArrayView name);
