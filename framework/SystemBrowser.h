#pragma once

#include <QString>

// Hands a page address to the user's default web browser; the outcome is not examined.
void openInSystemBrowser(const QString& address);
