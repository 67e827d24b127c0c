#pragma once

#include <QString>

class QWidget;

enum class MessageIcon
{
    None,    // the program's own messages
    Warning, // an exclamation: help could not start, out of memory
    Stop,    // an error raised inside a handler
};

// A message box owned by `owner`, captioned with the application name, with one OK
// button. Returns when the user dismisses it.
void showMessage(QWidget* owner, const QString& text, MessageIcon icon = MessageIcon::None);
