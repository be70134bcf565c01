#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

class BaseObject;

// One report of a person or family section, about the section's person or family, with options of
// its own. Its two subclasses are the persons and families a person-based or family-based report
// section covers: they report on their own object with the section's report and options.
class BookBaseObjectReportGenerator : public BookBaseItem
{
public:
    KW_ENTITY(BookBaseObjectReportGenerator)
    BaseObject *baseObject() const;
    void setBaseObject(BaseObject *value);

    // The class of the report, a name of the class registry.
    QString reportGeneratorClass() const { return reportGeneratorClassName(); }
    // The object reported on: the section's for a report of a person or family section.
    virtual BaseObject *reportedBaseObject() const;

    QString type() const override { return QString::fromLatin1(BookItemType::BaseObjectReportGenerator); }
    QString defaultTitle() const override;
    QImage bookContentsListIconForSize(const QSize &size) const override;
    QList<BookItemWarning> warnings() const override;
    BaseReportGenerator *configuredReportGenerator() const override;
    BaseReportGenerator *ownReportGenerator() const override { return configuredReportGenerator(); }
    bool showOptions() const override { return true; }
    bool isEditable() const override { return true; }
    bool isValidDropTargetForItems(const QList<BookBaseItem *> &, int) const override { return false; }

    static void registerDerivedKeys();

protected:
    void configureSubjects(BaseReportGenerator *generator) const override;
};
