#pragma once

#include "framework/DialogTemplate.h"

// One function per window template; each lives in its own file beside this one.
const DialogTemplate& template100(); // about box
const DialogTemplate& template102(); // main window
const DialogTemplate& template131(); // hot tags
const DialogTemplate& template133(); // article list tag generator
const DialogTemplate& template135(); // home page tags
const DialogTemplate& template136(); // list page tags
const DialogTemplate& template138(); // content page tags
const DialogTemplate& template140(); // database statements
const DialogTemplate& template141(); // tutorial offer
