#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"

class BaseObject;

// A chart on the book's pages: its report generator (registered as "DiagramReportGenerator") places
// the chart of the chart generator class the section keeps as its generator class name. The chart's
// subjects are kept by object ID: type 0 is its person, type 1 the target person of a relationship
// chart; without a chosen person the chart is about the database's start person.
class BookDiagramReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:
    KW_ENTITY(BookDiagramReportGeneratorSection)

    static constexpr int PersonBaseObjectType = 0;
    static constexpr int TargetPersonBaseObjectType = 1;
    // The option naming the chart generator's class, given to the report generator.
    static constexpr char DiagramGeneratorClassOption[] = "diagramGeneratorClassName";
    static constexpr char ReportGeneratorClass[] = "DiagramReportGenerator";

    // Every chart a book can hold (registered ones only).
    static QStringList availableDiagramGeneratorClasses();
    QString diagramGeneratorClassName() const { return reportGeneratorClassName(); }
    // Whether charts of the class are about a person (a target person too).
    static bool diagramClassNeedsPerson(const QString &className);
    static bool diagramClassNeedsTargetPerson(const QString &className);

    // The subject of the type: the chosen one, or for the person the start person until one is
    // chosen; none when the chosen one is gone.
    BaseObject *diagramBaseObjectForType(int type) const;
    void setDiagramBaseObjectWithBaseObject(BaseObject *object, int type);

    QString type() const override { return QString::fromLatin1(BookItemType::DiagramReportGeneratorSection); }
    QString defaultTitle() const override;
    QString bookContentsListSubTitle() const override;
    QImage bookContentsListIconForSize(const QSize &size) const override;
    QList<BookItemWarning> warnings() const override;
    bool isEditable() const override { return false; }

    static void registerDerivedKeys();

protected:
    QString generatorClassName() const override { return QString::fromLatin1(ReportGeneratorClass); }
    QVariantMap fixedGeneratorOptions() const override;
    void configureSubjects(BaseReportGenerator *generator) const override;
};
