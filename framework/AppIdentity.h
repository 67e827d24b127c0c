#pragma once

// The program's identity lives with the resources, below the terminal commands and the
// windows alike; the terminal commands still include it by this name.
#include "resources/AppIdentity.h"
