#pragma once

#include "KinweaveCore/Books/BookPageReportGenerator.h"

#include <QList>

class BaseObject;
class SourceContainer;

// The sources a book cites, numbered: the citations of the persons and families its sections are
// about (with their events and facts), in the order the book first names them, one number per
// source and page.
class CitationsReportGenerator : public BookPageReportGenerator
{
    Q_OBJECT
public:
    static constexpr char reportNameKey[] = "_Output_CitationsReport_Name";
    static constexpr char reportMaskIconName[] = "CitationsReportMaskIcon";

    explicit CitationsReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;

    // The persons and families the book's sections are about, each once, in the book's order.
    QList<BaseObject *> objectsOfBook() const;
    // The records whose citations the book shows: each object and its events and facts.
    QList<const SourceContainer *> citingRecords() const;

protected:
    ReportElementList buildReportElements(Message *error) override;
};
