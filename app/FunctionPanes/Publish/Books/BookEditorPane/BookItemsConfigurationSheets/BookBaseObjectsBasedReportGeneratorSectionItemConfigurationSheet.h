#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookObjectsChoiceSheet.h"

class BookBaseItem;
class BookBaseObjectsBasedReportGeneratorSection;
class QComboBox;

// Chooses the objects one report of a section covers: persons, families or both, as its report
// supports them. A pop-up switches the entity of the left table; the chosen list keeps objects of
// either entity. The list is written into the section itself.
class BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet : public BookObjectsChoiceSheet
{
    Q_OBJECT
public:
    BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet(
        BookBaseObjectsBasedReportGeneratorSection *section, BookController *controller);
    // As the book editor makes it by name.
    BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet(
        BookBaseItem *item, BookController *controller);

    BookBaseObjectsBasedReportGeneratorSection *objectsBasedReportGeneratorSection() const;
    // The entities offered, from the section's report; only "Person" and "Family" are kept.
    QStringList entityNames() const { return m_entityNames; }
    void setEntityNames(const QStringList &names);
    QString selectedEntityName() const { return m_selectedEntityName; }
    QString currentEntityName() const override { return m_selectedEntityName; }
    QComboBox *selectedEntityPopupButton() const { return m_selectedEntityPopupButton; }

    QString titleForHeader() const override;

    // The entity of the pop-up's row becomes the left table's.
    void selectedEntityChanged();
    // The actions of the entity shown, built anew each time the pull-down opens.
    void addActionsToActionsPopUpButton();

protected:
    void sheetWillAppear() override;
    QList<BaseObject *> chosenObjectsOfSection() const override;
    void saveChosenObjects(bool rename, const QString &name, const QList<BaseObject *> &objects) override;
    QString dragFromAvailableType() const override;
    QString dragFromSelectedType() const override;
    bool acceptsObject(const BaseObject *object) const override;
    void addOwnControls(QBoxLayout *availableHeader, QBoxLayout *selectedHeader) override;

private:
    QStringList m_entityNames;
    QString m_selectedEntityName;
    QPointer<QComboBox> m_selectedEntityPopupButton;
};
