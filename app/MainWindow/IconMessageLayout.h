#pragma once

class QDialog;
class QGridLayout;
class QLabel;
class QString;

// The layout the small dialogs share: an icon on the left, a bold message and an informative
// text to its right, and room below them (from row 2 on) for the dialog's own controls.
struct IconMessageLayout
{
    QGridLayout *grid = nullptr;
    QLabel *icon = nullptr;
    QLabel *message = nullptr;
    QLabel *informative = nullptr;

    static IconMessageLayout build(
        QDialog *window, int iconRows, const QString &messageName, const QString &informativeName);
};
