#pragma once

#include "KinweaveCore/Reports/PersonRecordReportGenerator.h"

#include <QPointer>

// The group sheet of one family: the couple, each with their events and parents, the family's own
// events, the children with their births, partners and deaths, the notes and the numbered list of
// the sources cited. Every name and event opens its editor when clicked.
class FamilyGroupReportGenerator : public PersonRecordReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(bool showChildrensPartners MEMBER m_showChildrensPartners)
    Q_PROPERTY(bool showSources MEMBER m_showSources)
    Q_PROPERTY(bool showNotes MEMBER m_showNotes)
public:
    static constexpr char reportNameKey[] = "_Output_FamilyGroupReport_Name";
    static constexpr char reportMaskIconName[] = "FamilyGroupReportMaskIcon";
    // Options besides the base's, each shown unless switched off.
    static constexpr char ShowChildrensPartnersOption[] = "showChildrensPartners";
    static constexpr char ShowSourcesOption[] = "showSources";
    static constexpr char ShowNotesOption[] = "showNotes";

    explicit FamilyGroupReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    void setFamily(Family *family) override;
    Family *family() const { return m_family; }
    bool canGenerate(Message *error) const override;

    bool showChildrensPartners() const { return m_showChildrensPartners; }
    bool showSources() const { return m_showSources; }
    bool showNotes() const { return m_showNotes; }

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    void addPartner(ReportElementsBuilder &builder, Person *partner, const char *roleKey) const;
    void addFamilyEvents(ReportElementsBuilder &builder, Family *family) const;
    void addChildren(ReportElementsBuilder &builder, Family *family) const;

    Family *m_family = nullptr;
    bool m_showChildrensPartners = true;
    bool m_showSources = true;
    bool m_showNotes = true;
};
