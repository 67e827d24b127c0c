#pragma once

#include "resources/DialogTemplate.h"

// Template 100: the about box.
namespace AboutBoxTemplate {

inline constexpr int Number = 100;

const DialogTemplate& data();

} // namespace AboutBoxTemplate
