#pragma once

#include <QString>

#include <functional>

class BaseSheet;
class QProgressBar;
class QPushButton;
class QWidget;

// Controls that sheets share, made the one way.
namespace SheetControls {

// The bottom bar of a sheet that confirms or cancels: Cancel (which closes the sheet) and the
// confirming button, the default one, at the right end of a bar of the given width. The confirming
// button starts disabled; it is answered in confirm. A sheet that must know it was cancelled passes
// onCancel, which then runs in place of closing.
QWidget *cancelAndConfirmBar(BaseSheet *sheet, const QString &confirmTitle, const QString &confirmName,
    int width, QPushButton **confirm, std::function<void()> onCancel = {});

// A thin bar that shows work going on without a known end.
QProgressBar *busyIndicator(QWidget *parent, const QString &name);

} // namespace SheetControls
