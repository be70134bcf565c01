#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookObjectsChoiceSheet.h"

class BookBaseItem;
class QMenu;

// Chooses the persons of a person-based report section, or the families of a family-based one, and
// their order in the book; the book controller makes one entry of the section per object.
class BookObjectBasedReportGeneratorSectionItemConfigurationSheet : public BookObjectsChoiceSheet
{
    Q_OBJECT
public:
    BookObjectBasedReportGeneratorSectionItemConfigurationSheet(
        BookBaseReportGeneratorSection *section, BookController *controller);
    // As the book editor makes it by name.
    BookObjectBasedReportGeneratorSectionItemConfigurationSheet(
        BookBaseItem *item, BookController *controller);

    // "Person" or "Family" by the section's kind; empty for any other section.
    QString entityName() const { return m_entityName; }
    QString currentEntityName() const override { return m_entityName; }
    QPushButton *sortPopupButton() const { return m_sortPopupButton; }
    QMenu *sortMenu() const { return m_sortMenu; }

    QString titleForHeader() const override;

    // The chosen list in a new order.
    void sortByNameAction();
    void sortByBirthDateAscendingAction();
    void sortByBirthDateDescendingAction();
    void sortByGenderAction();

protected:
    void sheetWillAppear() override;
    QList<BaseObject *> chosenObjectsOfSection() const override;
    void saveChosenObjects(bool rename, const QString &name, const QList<BaseObject *> &objects) override;
    QString dragFromAvailableType() const override;
    QString dragFromSelectedType() const override;
    bool acceptsObject(const BaseObject *object) const override;
    void addOwnControls(QBoxLayout *availableHeader, QBoxLayout *selectedHeader) override;

private:
    QString entityText(const char *meaning) const;
    void sortSelectedObjects(const std::function<bool(BaseObject *, BaseObject *)> &lessThan);

    QString m_entityName;
    QPointer<QPushButton> m_sortPopupButton;
    QPointer<QMenu> m_sortMenu;
};
