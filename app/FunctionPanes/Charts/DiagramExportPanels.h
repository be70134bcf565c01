#pragma once

#include <QString>

class DiagramObjectsContainer;
class QWidget;

// Saving a whole chart as a PNG image (at a resolution the user enters in the save panel) or as a
// PDF file, each through a save panel shown as a sheet on a window. A failed write is told in an
// alert; an image too large to make is refused before anything is written.
class DiagramExportPanels
{
public:
    DiagramExportPanels() = delete;

    // Neither side of an image may be larger (this size itself is allowed).
    static constexpr int maximumImageSide = 16384;
    static constexpr int standardResolution = 72;

    // The name with the extension added, unless it already ends in "." and the extension, in any
    // case ("Chart" → "Chart.png", "Chart.PNG" stays, "Kampng" → "Kampng.png"). An empty name gives
    // an empty one.
    static QString fileNameWithExtension(const QString &name, const QString &extension);
    // The scaling of a resolution the user entered: resolution / 72 for a positive number, else 1.
    static float scalingFactorForResolutionText(const QString &text);

    // The panels. The chart must outlive them (the window's owner keeps it).
    static void saveAsPNG(QWidget *window, DiagramObjectsContainer *container, const QString &proposedName);
    static void saveAsPDF(QWidget *window, DiagramObjectsContainer *container, const QString &proposedName);

    // The writing that follows a panel's OK, answering whether a file was written (the user was told
    // why not). Reached by the panels and by tests.
    static bool writePNG(QWidget *window, DiagramObjectsContainer *container, const QString &path,
        const QString &resolutionText);
    static bool writePDF(QWidget *window, DiagramObjectsContainer *container, const QString &path);
    // The chart as a PDF file to share, named after the chart in the private folder of shared files;
    // answers its path, or nothing once the user was told why not.
    static QString writeSharingPDF(QWidget *window, DiagramObjectsContainer *container, const QString &name);
};
