#include "ui/main/AboutDlg.h"
