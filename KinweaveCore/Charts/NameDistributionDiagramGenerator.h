#pragma once

#include "KinweaveCore/Charts/BaseDiagramGenerator.h"

namespace NameDistributionDiagramGeneratorKeys {
// How many names each chart lists.
inline constexpr char NumberOfNamesOption[] = "numberOfNames";
} // namespace NameDistributionDiagramGeneratorKeys

// How often the names of the database occur: the most frequent surnames beside the most frequent
// first names, each as bars.
class NameDistributionDiagramGenerator : public BaseDiagramGenerator
{
    Q_OBJECT
    Q_PROPERTY(int numberOfNames READ numberOfNames WRITE setNumberOfNames)
public:
    static constexpr char diagramNameKey[] = "_Output_NameDistributionDiagram_Name";
    static constexpr char diagramMaskIconName[] = "NameDistributionDiagramMaskIcon";
    static constexpr int standardNumberOfNames = 15;

    explicit NameDistributionDiagramGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    int numberOfNames() const { return m_numberOfNames; }
    void setNumberOfNames(int count);

    // The names with their counts, most frequent first (equal counts by name).
    QList<std::pair<QString, int>> mostFrequentLastNames() const;
    QList<std::pair<QString, int>> mostFrequentFirstNames() const;

    QString diagramName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    Message buildDiagramInObjectsContainer(DiagramObjectsContainer *container) override;

private:
    QList<std::pair<QString, int>> mostFrequent(bool lastNames) const;

    int m_numberOfNames = standardNumberOfNames;
};
