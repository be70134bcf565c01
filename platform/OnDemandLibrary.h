#pragma once

#include <QFunctionPointer>

// Parts that need a large system library (the web engine, playback and capture, speech, scanners)
// are built as libraries of their own beside the program's and loaded the first time they are
// needed: a window that never shows a web page never maps the web engine.
namespace OnDemandLibrary {

// The function symbol of the program's library name ("kinweave_web" for "libkinweave_web.so"),
// loaded from the folder of the program's own libraries; null (with a warning logged) when the
// library is missing or lacks it. The library stays loaded.
QFunctionPointer resolve(const char *name, const char *symbol);

// Whether the library is loaded in this process (the system library it stands for is then too).
bool isLoaded(const char *name);

} // namespace OnDemandLibrary
