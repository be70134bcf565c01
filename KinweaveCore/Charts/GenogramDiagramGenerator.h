#pragma once

#include "KinweaveCore/Charts/TreeDiagramGenerator.h"

// The family of a person as a genogram: three generations around the person in symbols (square,
// circle, diamond), couples joined by their partnership line, children hanging from it, the deceased
// crossed.
class GenogramDiagramGenerator : public TreeDiagramGenerator
{
    Q_OBJECT
public:
    static constexpr char diagramNameKey[] = "_Output_GenogramDiagram_Name";
    static constexpr char diagramMaskIconName[] = "GenogramDiagramMaskIcon";

    explicit GenogramDiagramGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString diagramName() const override;
    Message buildDiagramInObjectsContainer(DiagramObjectsContainer *container) override;
};
