/*
 * Lets the user choose which statistic a chart section of a book shows. The menu is created in
 * addControls() and then filled from the generator's list of types, so that order has to hold. A
 * pick is first kept in m_changedStatisticType, and writeItem() later carries it to the section's
 * options and to the live generator. The section and its generator are looked up again at each
 * use, and either lookup may give null.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookStatisticsDiagramReportGeneratorSectionConfigurationSheet.h"

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookDiagramReportGeneratorSectionConfigurationSheet.h"

#include "KinweaveCore/Books/BookItemTypes.h"
#include "KinweaveCore/Books/DiagramReportGenerator.h"
#include "KinweaveCore/Charts/StatisticsDiagramGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QFormLayout>

// The argument types listed here are those of the constructor below, so the two have to be changed
// together.
KW_REGISTER_CLASS(BookStatisticsDiagramReportGeneratorSectionConfigurationSheet, BaseSheet, BookBaseItem *,
    BookController *)

BookStatisticsDiagramReportGeneratorSectionConfigurationSheet::
    BookStatisticsDiagramReportGeneratorSectionConfigurationSheet(
        BookBaseItem *section, BookController *controller)
    : BookItemConfigurationSheet(section, controller)
{
    // Called from this constructor's body because virtual calls reach this class's overrides here;
    // during the base constructor they would not.
    buildSheet();
}

BookDiagramReportGeneratorSection *
BookStatisticsDiagramReportGeneratorSectionConfigurationSheet::diagramReportGeneratorSection() const
{
    return bookItemAs<BookDiagramReportGeneratorSection>();
}

// Goes from the section to its configured report generator and on to that one's diagram generator.
// A missing section or a generator of another type ends in null, so callers have to test the
// result.
StatisticsDiagramGenerator *
BookStatisticsDiagramReportGeneratorSectionConfigurationSheet::statisticsDiagramGenerator() const
{
    BookDiagramReportGeneratorSection *section = diagramReportGeneratorSection();
    auto *generator =
        section ? qobject_cast<DiagramReportGenerator *>(section->configuredReportGenerator()) : nullptr;
    return generator ? qobject_cast<StatisticsDiagramGenerator *>(generator->diagramGenerator()) : nullptr;
}

// Title and name field both come from the general diagram sheet's static functions, so a change
// there shows up here as well.
QString BookStatisticsDiagramReportGeneratorSectionConfigurationSheet::titleForHeader() const
{
    return BookDiagramReportGeneratorSectionConfigurationSheet::diagramSheetHeaderTitle();
}

QString BookStatisticsDiagramReportGeneratorSectionConfigurationSheet::nameTextFieldObjectName() const
{
    return BookDiagramReportGeneratorSectionConfigurationSheet::diagramSectionNameTextFieldObjectName();
}

// The menu goes into the form beside its label; the layout below the form is not used.
void BookStatisticsDiagramReportGeneratorSectionConfigurationSheet::addControls(
    QFormLayout *form, QVBoxLayout *)
{
    m_statisticTypePopUpButton = new QComboBox(form->parentWidget());
    m_statisticTypePopUpButton->setObjectName(QStringLiteral("statisticTypePopUpButton"));
    // Only a pick by the user counts, not the selection made while filling.
    connect(m_statisticTypePopUpButton, &QComboBox::activated, this,
        &BookStatisticsDiagramReportGeneratorSectionConfigurationSheet::changedStatisticTypeAction);
    form->addRow(L(BookTexts::Table, "_BookStatisticsDiagramConfigurationSheet_TypeLabel"),
        m_statisticTypePopUpButton);
}

void BookStatisticsDiagramReportGeneratorSectionConfigurationSheet::fillControls()
{
    m_statisticTypePopUpButton->clear();
    // The type number travels as the item's data, so the code reads a pick by that number and not
    // by its place in the menu.
    for (int type : StatisticsDiagramGenerator::allAvailableTypes())
        m_statisticTypePopUpButton->addItem(StatisticsDiagramGenerator::nameOfStatisticType(type), type);
    StatisticsDiagramGenerator *generator = statisticsDiagramGenerator();
    // -1 stands both for no generator and for a type the menu lacks. With types 3, 5 and 8 listed,
    // type 5 gives index 1, while type 9 gives -1 and the first item is shown.
    const int current = generator ? m_statisticTypePopUpButton->findData(generator->type()) : -1;
    if (m_statisticTypePopUpButton->count() > 0)
        m_statisticTypePopUpButton->setCurrentIndex(current >= 0 ? current : 0);
}

void BookStatisticsDiagramReportGeneratorSectionConfigurationSheet::changedStatisticTypeAction()
{
    const QVariant type = m_statisticTypePopUpButton->currentData();
    // Without a current item the data is invalid, and an earlier pick stays as it was.
    if (type.isValid())
        m_changedStatisticType = type.toInt();
}

void BookStatisticsDiagramReportGeneratorSectionConfigurationSheet::writeItem()
{
    BookDiagramReportGeneratorSection *section = diagramReportGeneratorSection();
    // The test asks whether a pick was made, not what it is, so a picked type 0 is written too.
    if (!m_changedStatisticType || !section)
        return;
    // Kept with the section's options, so the chart stays on it when it is made again.
    section->setGeneratorOptionValue(
        *m_changedStatisticType, QString::fromLatin1(StatisticsDiagramGeneratorKeys::TypeOption));
    // The generator in use gets the type directly as well. Without a statistics generator the
    // stored option alone carries the pick.
    if (StatisticsDiagramGenerator *generator = statisticsDiagramGenerator())
        generator->setType(*m_changedStatisticType);
    // Reached after any pick, even of the statistic already shown, since old and new are not
    // compared.
    announceBookContentsChange();
}
