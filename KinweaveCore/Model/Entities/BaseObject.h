#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

#include <QImage>
#include <QStringList>

class BookBaseObjectReportGenerator;
class Label;
class LabelRelation;
class ToDo;
class ToDoRelation;

// The root of the genealogical records: labels, to-do assignments, privacy, bookmark, change and
// creation dates, a readable description and emptiness.
class BaseObject : public ManagedObject
{
public:
    KW_ENTITY(BaseObject)
    QDateTime creationDate() const { return attributeValue(KW_ATTRIBUTE_INDEX("creationDate")).toDateTime(); }
    void setCreationDate(const QDateTime &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("creationDate"), value);
    }
    QDateTime changeDate() const { return attributeValue(KW_ATTRIBUTE_INDEX("changeDate")).toDateTime(); }
    void setChangeDate(const QDateTime &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("changeDate"), value); }
    bool isPrivate() const { return attributeValue(KW_ATTRIBUTE_INDEX("isPrivate")).toBool(); }
    void setIsPrivate(bool value) { setAttributeValue(KW_ATTRIBUTE_INDEX("isPrivate"), value); }
    bool isBookmarked() const { return attributeValue(KW_ATTRIBUTE_INDEX("isBookmarked")).toBool(); }
    void setIsBookmarked(bool value) { setAttributeValue(KW_ATTRIBUTE_INDEX("isBookmarked"), value); }
    QList<LabelRelation *> labelRelations() const;
    QList<ToDoRelation *> toDoRelations() const;
    QList<BookBaseObjectReportGenerator *> bookReportGeneratorEntries() const;

    // What a list or a menu shows for the record.
    virtual QString objectDescription() const;
    // A date text that goes with the description (second line of cells).
    virtual QString objectDescriptionDate() const { return QString(); }
    // The record holds no content.
    virtual bool isEmpty() const;
    // The date by which search results and slideshows order records.
    virtual QDateTime dateForSearching() const { return QDateTime(); }
    virtual QString dateStringForSearching() const { return QString(); }
    virtual bool hasNote() const { return false; }
    virtual bool hasMedia() const { return false; }
    virtual bool hasSources() const { return false; }

    QList<Label *> assignedLabels() const;
    void setAssignedLabels(const QList<Label *> &labels);
    void addLabel(Label *label);
    void removeLabel(Label *label);
    void removeAllLabels();
    QList<ToDo *> allAssignedToDos() const;

    // What the research assistant keeps of the questions about the record (its own format).
    QByteArray researchAssistantMarks() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("researchAssistantMarks")).toByteArray();
    }
    void setResearchAssistantMarks(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("researchAssistantMarks"), value);
    }

    QStringList excludedPlausibilityAnalyzerClassNames() const;
    void addPlausibilityAnalyzerClassNameToExclude(const QString &className);

    // The mark of the private flag in label lists (LabelIcon.cpp).
    static QImage privateLabelImage();

    static void registerDerivedKeys();
};
