#pragma once

#include "KinweaveCore/Reports/PersonRecordReportGenerator.h"

namespace AhnentafelReportKeys {
inline constexpr char NumberOfGenerationsOption[] = "numberOfGenerations";
inline constexpr char ShowPlacesOption[] = "showPlaces";
inline constexpr char ShowMarriagesOption[] = "showMarriages";
} // namespace AhnentafelReportKeys

// The ancestors of a person by their ancestor numbers: the person is 1, the father of number n is 2n
// and the mother 2n + 1. One table per generation
// with each ancestor's number, name, birth, christening, death and burial (with their places when
// asked) and, on the father's line, the parents' marriage.
class AhnentafelReportGenerator : public PersonRecordReportGenerator
{
    Q_OBJECT
    // The options, with their defaults.
    Q_PROPERTY(int numberOfGenerations READ numberOfGenerations WRITE setNumberOfGenerations)
    Q_PROPERTY(bool showPlaces READ showPlaces WRITE setShowPlaces)
    Q_PROPERTY(bool showMarriages READ showMarriages WRITE setShowMarriages)
public:
    static constexpr char reportNameKey[] = "_Output_AhnentafelReport_Name";
    static constexpr char reportMaskIconName[] = "AhnentafelReportMaskIcon";
    // The text table of the report's title as the report pane shows it.
    static constexpr char titleTable[] = "CoreAhnentafelReport";
    static constexpr char titleKey[] = "_AhnentafelReportGeneratorTitle";
    static constexpr int maximumNumberOfGenerations = 60;

    explicit AhnentafelReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    void setPerson(Person *person) override { m_person = person; }
    Person *person() const { return m_person; }
    bool canGenerate(Message *error) const override;

    int numberOfGenerations() const { return m_numberOfGenerations; }
    // Kept within 1 … maximumNumberOfGenerations.
    void setNumberOfGenerations(int generations);
    bool showPlaces() const { return m_showPlaces; }
    void setShowPlaces(bool show) { m_showPlaces = show; }
    bool showMarriages() const { return m_showMarriages; }
    void setShowMarriages(bool show) { m_showMarriages = show; }

    // One row of the report. An ancestor reached on several lines is listed at each of her numbers
    // within the generations asked for; the later rows name the first (smallest) number, where she
    // and her own ancestors are listed.
    struct Row
    {
        qint64 number = 0;
        Person *person = nullptr;
        qint64 firstNumber = 0; // 0 on the row that lists the person
        bool operator==(const Row &) const = default;
    };
    QList<Row> rows() const;
    // The numbers the report lists, with their persons, in the order of the numbers.
    QList<QPair<qint64, Person *>> numberedAncestors() const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    Person *m_person = nullptr;
    int m_numberOfGenerations = 5;
    bool m_showPlaces = true;
    bool m_showMarriages = true;
};
