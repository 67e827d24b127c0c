#pragma once

#include "resources/DialogTemplate.h"

// Template 141: the tutorial offer window.
namespace TutorialOfferTemplate {

inline constexpr int Number = 141;

enum Control : int
{
    TaobaoButton = 1000,
    OfficialSiteButton = 1001,
};

const DialogTemplate& data();

} // namespace TutorialOfferTemplate
