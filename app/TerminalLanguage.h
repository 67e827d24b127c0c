#pragma once

// Quarnel's audience reads Chinese: what it says on the terminal (help, usage errors,
// messages, Qt's own command-line parser included) is Simplified Chinese when the locale
// asks for Chinese, English otherwise. The texts are translated with Qt's tools: the
// sources are translations/*.ts, compiled into the executable at build time.

// Whether the locale that governs messages (LC_ALL, else LC_MESSAGES, else LANG) is Chinese.
bool terminalSpeaksChinese();

// Installs the translations into the running application, when the locale asks for them.
// QCoreApplication::translate() answers from them from then on.
void installTerminalTranslations();
