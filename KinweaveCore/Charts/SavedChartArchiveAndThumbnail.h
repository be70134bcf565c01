#pragma once

#include <QImage>

class DiagramObjectsContainer;
class SavedChart;

// What the program keeps of a chart in a saved chart (entity "SavedChart"): the chart's archive
// under "diagramObjectsContainerData" and a PNG picture of the whole chart within 128 × 128 pixels
// under "thumbnailData".
class SavedChartArchiveAndThumbnail
{
public:
    SavedChartArchiveAndThumbnail() = delete;

    static constexpr int thumbnailSize = 128;

    // Stores the chart's archive, then its thumbnail.
    static void setDataWithDiagramObjectsContainer(
        SavedChart *savedChart, DiagramObjectsContainer *container);
    static void setThumbnailDataFromObjectsContainer(
        SavedChart *savedChart, DiagramObjectsContainer *container);
    // A new chart read from the saved chart (the caller owns it), its persons found in the saved
    // chart's database; none when the data is missing or damaged.
    static DiagramObjectsContainer *objectsContainerFromData(const SavedChart *savedChart);
    // The thumbnail; a null image when there is none.
    static QImage thumbnail(const SavedChart *savedChart);
    // The picture of a chart within thumbnailSize × thumbnailSize, its proportions kept.
    static QImage thumbnailImageOfContainer(DiagramObjectsContainer *container);
};
