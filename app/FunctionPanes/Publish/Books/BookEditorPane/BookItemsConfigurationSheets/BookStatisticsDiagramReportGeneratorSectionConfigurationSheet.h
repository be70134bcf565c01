#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookItemConfigurationSheet.h"

#include <QComboBox>

#include <optional>

class BookDiagramReportGeneratorSection;
class StatisticsDiagramGenerator;

// The name of a statistics chart and the statistic it shows. A statistic picked in the menu is
// written on Done, which then has the outline and the preview refreshed; Done without a pick leaves
// the chart's statistic as it was, even one the menu does not offer.
class BookStatisticsDiagramReportGeneratorSectionConfigurationSheet final : public BookItemConfigurationSheet
{
    Q_OBJECT
public:
    BookStatisticsDiagramReportGeneratorSectionConfigurationSheet(
        BookBaseItem *section, BookController *controller);

    BookDiagramReportGeneratorSection *diagramReportGeneratorSection() const;
    // The chart generator of the section's configured generator; none when it is no statistic.
    StatisticsDiagramGenerator *statisticsDiagramGenerator() const;
    QComboBox *statisticTypePopUpButton() const { return m_statisticTypePopUpButton; }
    std::optional<int> changedStatisticType() const { return m_changedStatisticType; }

    QString titleForHeader() const override;
    // The menu's action: the picked statistic is kept for Done.
    void changedStatisticTypeAction();

protected:
    void addControls(QFormLayout *form, QVBoxLayout *below) override;
    QString nameTextFieldObjectName() const override;
    void fillControls() override;
    void writeItem() override;

private:
    QPointer<QComboBox> m_statisticTypePopUpButton;
    std::optional<int> m_changedStatisticType;
};
