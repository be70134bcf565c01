#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The first page of a PDF file as a picture, for tiles, previews and the popovers. The page is drawn
// by the helper program kinweave-pdf-pages, which is ended when it runs past the time limit or
// fails: the PDF library offers no way to stop it, and a crafted document can make it load or draw
// for ever. A file that failed so is not tried again while it keeps its size and time; its answer
// is a null image, and callers show the kind's icon.
namespace MediaPDFPages {

enum class Outcome {
    Drawn,
    Unreadable, // not a document the library can read, or one without pages
    TimedOut, // ended at the time limit
    Failed, // the helper could not run, crashed or answered nonsense
};

// Draws the first page fitted into bound (each side at most 4096), waiting for the helper. Safe on
// any thread; never call it on the interface thread, whose events would wait as long.
QImage renderFirstPage(const QString &path, const QSize &bound, Outcome *outcome = nullptr);

// Whether the file, as it is now, failed before (timed out, crashed or could not be read), and how;
// Drawn when it did not.
bool hasFailed(const QString &path);
Outcome failureOf(const QString &path);
// The text a view shows in place of a document that failed.
QString failureMessage(Outcome outcome);

// Milliseconds the helper may take for one page (10 s unless set).
int timeLimit();
void setTimeLimit(int milliseconds);
// Where the helper program is: beside the running program unless set (tests).
QString helperPath();
void setHelperPath(const QString &path);

} // namespace MediaPDFPages
