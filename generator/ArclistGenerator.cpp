#include "generator/ArclistGenerator.h"
