#pragma once

#include "KinweaveCore/Plausibility/PlausibilityResult.h"
#include "KinweaveCore/Reports/BaseListReportGenerator.h"

#include <QStringList>

namespace PlausibilityReportKeys {
// The class names of the checks that run; without a value all of them run.
inline constexpr char EnabledAnalyzerClassNamesOption[] = "enabledAnalyzerClassNames";
} // namespace PlausibilityReportKeys

// The implausible data of the database (or of a scope of persons) as the plausibility checks find
// it: lives that end before they begin, parents too young or too old, events before a birth and the
// like. The findings are grouped by check, in the order the checks run, each with the records it
// concerns. A record that excludes a check is not checked by it.
class PlausibilityReportGenerator : public BaseListReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(QStringList enabledAnalyzerClassNames READ enabledAnalyzerClassNames WRITE
            setEnabledAnalyzerClassNames)
public:
    static constexpr char reportNameKey[] = "_Output_PlausibilityReport_Name";
    static constexpr char reportMaskIconName[] = "PlausibilityReportMaskIcon";

    explicit PlausibilityReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;

    // The checks chosen; all of them until a choice is made (an empty choice runs none).
    QStringList enabledAnalyzerClassNames() const;
    void setEnabledAnalyzerClassNames(const QStringList &names);

    // The findings of the chosen checks over the persons listed and their families, grouped by
    // check in the order the checks run; findings about hidden private records are left out.
    QList<QPair<QString, QList<PlausibilityResult>>> findingsByCheck() const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    QStringList m_enabledAnalyzerClassNames;
    bool m_hasEnabledAnalyzerClassNames = false;
};
