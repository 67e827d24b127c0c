#pragma once

#include "dedecms/CheckRules.h"

// Each rule's code, severity and --explain page, defined in the file named after it.
const CheckRule& missingEndTagRule();
const CheckRule& emptyTagNameRule();
const CheckRule& strayEndTagRule();
const CheckRule& missingBraceRule();
const CheckRule& unclosedTagRule();
const CheckRule& unknownTagRule();
const CheckRule& unknownAttributeRule();
const CheckRule& badValueRule();
const CheckRule& emptyValueRule();
const CheckRule& notOnPageRule();
const CheckRule& notANumberRule();
const CheckRule& chineseQuoteRule();
const CheckRule& unknownAddfieldRule();
const CheckRule& charsetMismatchRule();
const CheckRule& unknownRuleCodeRule();
const CheckRule& unknownFieldRule();
const CheckRule& selfClosedBlockRule();
const CheckRule& unknownFunctionRule();
const CheckRule& signedFunctionRule();
const CheckRule& unpairedQuoteRule();
const CheckRule& ignoredTagRule();
const CheckRule& nestedTagRule();
const CheckRule& gbkByteRule();
