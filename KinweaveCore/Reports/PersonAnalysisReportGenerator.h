#pragma once

#include "KinweaveCore/Reports/BaseListReportGenerator.h"

#include <QList>
#include <QString>

#include <optional>

class Person;

namespace PersonAnalysisReportKeys {
// The data mode shown (PersonAnalysisReportGenerator::DataMode).
inline constexpr char DataModeOption[] = "dataMode";
// Only the count of persons of each value, without their names (modes that can, see
// canOnlyShowCountOfObjectsForDataMode).
inline constexpr char OnlyShowCountsOption[] = "onlyShowCounts";
} // namespace PersonAnalysisReportKeys

// The persons of the database (or of a scope) analysed one way at a time: grouped by first name,
// surname, gender, birth decade or month, death decade, age at death, number of children, occupation,
// birth or death place, each group with its count and share and, unless only counts are asked, the
// persons in it; or an overview of the whole database in figures. The option "hidePrivateInfo"
// leaves persons marked as private out of the modes that can hide them.
class PersonAnalysisReportGenerator : public BaseListReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(int dataMode READ dataMode WRITE setDataMode)
    Q_PROPERTY(bool onlyShowCounts READ onlyShowCounts WRITE setOnlyShowCounts)
public:
    static constexpr char reportNameKey[] = "_Output_PersonAnalysisReport_Name";
    static constexpr char reportMaskIconName[] = "PersonAnalysisReportMaskIcon";
    // The text table of the report's title as the report pane shows it.
    static constexpr char titleTable[] = "CorePersonAnalysisReport";
    static constexpr char titleKey[] = "_PersonAnalysisReportGeneratorTitle";

    // The data modes; their numbers are stored in the options and stay as they are.
    enum DataMode : int {
        Overview = 0,
        FirstNames = 1,
        LastNames = 2,
        Genders = 3,
        BirthDecades = 4,
        BirthMonths = 5,
        DeathDecades = 6,
        AgesAtDeath = 7,
        NumberOfChildren = 8,
        Occupations = 9,
        BirthPlaces = 10,
        DeathPlaces = 11,
    };

    explicit PersonAnalysisReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;

    // Every data mode in the order a menu offers them; an empty entry stands for a separator.
    static QList<std::optional<int>> allDataModes();
    // The mode's name in the language of the manager (the default output language without one).
    static QString titleOfDataMode(int mode, const LocalizationManager *localizationManager);
    // Whether the mode lists persons, so that their counts alone can be shown instead.
    static bool canOnlyShowCountOfObjectsForDataMode(int mode);
    // Whether persons marked as private can be left out of the mode.
    static bool canHidePrivateInfoForDataMode(int mode);

    int dataMode() const { return m_dataMode; }
    // A number that is no mode keeps the current one.
    void setDataMode(int mode);
    bool onlyShowCounts() const { return m_onlyShowCounts; }
    void setOnlyShowCounts(bool only) { m_onlyShowCounts = only; }

    // One group of the analysis: the value shown, the persons with it and where it sorts.
    struct Group
    {
        QString value;
        QList<Person *> persons;
        qint64 order = 0;
    };
    // The groups of the current mode over the persons listed, in the order the report shows them;
    // none for the overview.
    QList<Group> groups() const;
    // The persons the analysis counts: those listed, without the private ones when the mode can
    // hide them and it is asked.
    QList<Person *> analysedPersons() const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    void addOverview(ReportElementsBuilder &builder, const QList<Person *> &persons) const;
    void addGroups(ReportElementsBuilder &builder, const QList<Group> &groups, qsizetype total) const;

    int m_dataMode = LastNames;
    bool m_onlyShowCounts = false;
};
