#include "tests/support/TestSupport.h"

#include "tests/app/EditSheets/EditSheetTestSheet.h"

#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetListFamilyControl.h"
#include "app/EditSheets/EditSheetListPersonControl.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_Associates.h"
#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Model/Entities/AssociateRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QMenu>
#include <QPushButton>

namespace {

const QString associatesBlock = QStringLiteral("SharedEditSheetContentSubView_Associates");

QString text(const char *key)
{
    return L("SharedEditSheetContentSubViews", key);
}

QStringList titles(QMenu *menu)
{
    QStringList result;
    for (QAction *action : menu->actions())
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

struct Associates : OpenSheet
{
    explicit Associates(bool readOnly = false)
    {
        pane.blockNames = {associatesBlock};
        pane.readOnly = readOnly;
    }
    SharedEditSheetContentSubView_Associates *list() const
    {
        return block<SharedEditSheetContentSubView_Associates>();
    }
    BaseEditSheetListContentSubViewRowView *row(AssociateRelation *relation) const
    {
        return list()->findRowForRepresentedObject(kvcVariant(relation));
    }
    BaseEditSheetListControl *cell(AssociateRelation *relation, int column) const
    {
        BaseEditSheetListContentSubViewRowView *shown = row(relation);
        return shown ? shown->controls().value(column) : nullptr;
    }
    // Chooses an entry of the add pull-down as the user's click on it does.
    bool chooseFromAddMenu(const QString &title)
    {
        QPushButton *button = list()->addAssociateRelationshipButton();
        if (!button)
            return false;
        for (QAction *action : button->menu()->actions()) {
            if (action->text() == title) {
                action->trigger();
                return true;
            }
        }
        return false;
    }
};

QString addItem(const char *kind, int type)
{
    return QStringLiteral("%1: %2").arg(text(kind), AssociateRelation::localizedAssociateRelationType(type));
}

} // namespace

class TestAssociates : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetSheetSettings(); }

    // A person's list holds its own relations and those of others that name it; the latter show
    // the type as the person sees it, read-only, and lead to their holder.
    void ownRelationsAndRelationsNamingThePerson()
    {
        Associates sheet;
        Person *ann = sheet.personA;
        Person *bob = sheet.personB;
        Person *carl = sheet.context.createNewPerson();
        carl->setFirstName(QStringLiteral("Carl"));
        carl->setGender(0);
        Family *family = sheet.context.createNewFamily();
        family->setMan(bob);
        AssociateRelation *own =
            ann->createNewAssociateRelationToPerson(bob, AssociateRelation::GodparentType);
        own->setDate(QStringLiteral("1901"));
        AssociateRelation *carlsFather =
            carl->createNewAssociateRelationToPerson(ann, AssociateRelation::FatherType);
        AssociateRelation *witnessed =
            family->createNewAssociateRelationToPerson(ann, AssociateRelation::WitnessType);
        sheet.show(ann);
        SharedEditSheetContentSubView_Associates *list = sheet.list();
        QVERIFY(list);
        QCOMPARE(list->countDisplayString(), QStringLiteral("3"));

        // The root's own relation: the type to choose, the named person, the date.
        auto *ownType = qobject_cast<EditSheetListPopUpMenuControl *>(sheet.cell(own, 0));
        QVERIFY(ownType);
        QCOMPARE(ownType->currentText(),
            AssociateRelation::localizedAssociateRelationType(AssociateRelation::GodparentType));
        auto *bobCell = qobject_cast<EditSheetListPersonControl *>(sheet.cell(own, 1));
        QVERIFY(bobCell);
        QCOMPARE(bobCell->person(), bob);
        QCOMPARE(list->valueForRow(kvcVariant(own), 2).toString(), QStringLiteral("1901"));

        // Relations naming the root read the other way round: Ann is Carl's father, so Carl is her
        // son; she witnessed for the family.
        auto *carlsType = qobject_cast<EditSheetListLabelControl *>(sheet.cell(carlsFather, 0));
        QVERIFY(carlsType);
        QCOMPARE(
            carlsType->labelString(), L("CoreAssociateRelations", "_InvertedAssociateRelationTypeMale_6"));
        QCOMPARE(carlsType->labelString(), QStringLiteral("Son"));
        auto *familyType = qobject_cast<EditSheetListLabelControl *>(sheet.cell(witnessed, 0));
        QVERIFY(familyType);
        QCOMPARE(familyType->labelString(), QStringLiteral("Witnessed for"));
        auto *carlCell = qobject_cast<EditSheetListPersonControl *>(sheet.cell(carlsFather, 1));
        auto *familyCell = qobject_cast<EditSheetListFamilyControl *>(sheet.cell(witnessed, 1));
        QVERIFY(carlCell && familyCell);
        QCOMPARE(carlCell->person(), carl);
        QCOMPARE(familyCell->family(), family);

        // For a look at the block: KW_SCREENSHOT_DIR=/some/folder.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            sheet.window.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/associates.png"));

        // A double click opens the other side: the holder of a relation naming the root.
        QTest::mouseDClick(
            sheet.row(carlsFather), Qt::LeftButton, {}, sheet.cell(carlsFather, 0)->centerInRow());
        QCOMPARE(sheet.pane.editRequests, QList<ManagedObject *> {carl});

        // Choosing another type in the cell writes it; the holder's relation cannot be edited here.
        list->setValueOfRow(AssociateRelation::FriendType, kvcVariant(own), 0);
        QCOMPARE(own->type(), int(AssociateRelation::FriendType));
        list->setValueOfRow(AssociateRelation::FriendType, kvcVariant(carlsFather), 0);
        QCOMPARE(carlsFather->type(), int(AssociateRelation::FatherType));

        // Removing a relation naming the root removes it from its holder; the list follows.
        list->removeAssociateRelation(carlsFather);
        QVERIFY(carl->associateRelations().isEmpty());
        KW_RUN_UNTIL(list->allAssociateRelations().size() == 2);
        QCOMPARE(list->countDisplayString(), QStringLiteral("2"));
    }

    // A new person chosen from the pull-down gets the relation and its editor is asked for; an
    // existing person is chosen in the person popover, which never offers the root itself.
    void addingNewAndExistingPersons()
    {
        Associates sheet;
        Person *ann = sheet.personA;
        sheet.show(ann);
        SharedEditSheetContentSubView_Associates *list = sheet.list();
        QVERIFY(list);
        QVERIFY(list->countDisplayString().isEmpty());
        QCOMPARE(list->placeholderStringForEmptyList(), text("_NoAssociatesFound"));
        QPushButton *add = list->addAssociateRelationshipButton();
        QVERIFY(add);
        QCOMPARE(add->text(), text("_AddNewAssociateRelationPopUpMenu"));
        const QStringList items = titles(add->menu());
        QCOMPARE(items.value(0), addItem("_AddNewPersonAsAssociate", AssociateRelation::GodparentType));
        QCOMPARE(items.value(1), addItem("_AddExistingPersonAsAssociate", AssociateRelation::GodparentType));
        QCOMPARE(items.value(2), QStringLiteral("-"));
        QVERIFY(!items.endsWith(QStringLiteral("-")));

        // A click on the empty list's text opens the same choices.
        list->placeholderTextHasBeenClicked();
        QTRY_VERIFY(add->menu()->isVisible());
        add->menu()->close();

        const int personsBefore = sheet.context.objectsOfEntity(QStringLiteral("Person")).size();
        QVERIFY(sheet.chooseFromAddMenu(addItem("_AddNewPersonAsAssociate", AssociateRelation::FriendType)));
        QCOMPARE(sheet.context.objectsOfEntity(QStringLiteral("Person")).size(), personsBefore + 1);
        QCOMPARE(ann->associateRelations().size(), 1);
        AssociateRelation *relation = ann->associateRelations().first();
        QCOMPARE(relation->type(), int(AssociateRelation::FriendType));
        Person *newPerson = relation->associatedPerson();
        QVERIFY(newPerson && newPerson != ann && newPerson != sheet.personB);
        QCOMPARE(sheet.pane.editRequests, QList<ManagedObject *> {newPerson});
        KW_RUN_UNTIL(sheet.row(relation));

        QVERIFY(sheet.chooseFromAddMenu(
            addItem("_AddExistingPersonAsAssociate", AssociateRelation::WitnessType)));
        QPointer<PersonSelectionWidget> picker = list->existingPersonWidget();
        QVERIFY(picker);
        QCOMPARE(picker->filteredPersons(), QList<Person *> {ann});
        QCOMPARE(picker->userData().toInt(), int(AssociateRelation::WitnessType));
        picker->close();
    }

    // A family offers its own kinds of associates and holds no relations naming it; read-only
    // databases offer neither the pull-down nor row buttons.
    void familiesAndReadOnlyDatabases()
    {
        {
            Associates sheet;
            Family *family = sheet.context.createNewFamily();
            family->createNewAssociateRelationToPerson(sheet.personA, AssociateRelation::WitnessType);
            sheet.show(family);
            SharedEditSheetContentSubView_Associates *list = sheet.list();
            QVERIFY(list);
            QCOMPARE(list->allAssociateRelations().size(), 1);
            QStringList items = titles(list->addAssociateRelationshipButton()->menu());
            QCOMPARE(items.value(0), addItem("_AddNewPersonAsAssociate", AssociateRelation::WitnessType));
            QVERIFY(!items.contains(addItem("_AddNewPersonAsAssociate", AssociateRelation::GodparentType)));
            QVERIFY(sheet.chooseFromAddMenu(
                addItem("_AddExistingPersonAsAssociate", AssociateRelation::WitnessType)));
            QVERIFY(list->existingPersonWidget());
            QVERIFY(list->existingPersonWidget()->filteredPersons().isEmpty());
            list->existingPersonWidget()->close();
        }
        {
            Associates sheet(true);
            AssociateRelation *relation = sheet.personA->createNewAssociateRelationToPerson(
                sheet.personB, AssociateRelation::FriendType);
            sheet.show(sheet.personA);
            SharedEditSheetContentSubView_Associates *list = sheet.list();
            QVERIFY(list);
            QVERIFY(!list->addAssociateRelationshipButton());
            QVERIFY(sheet.row(relation));
            QVERIFY(sheet.row(relation)->buttons().isEmpty());
            list->setValueOfRow(QStringLiteral("1900"), kvcVariant(relation), 2);
            QVERIFY(relation->date().isEmpty());
        }
    }
};

KW_TEST_MAIN(TestAssociates)
#include "tst_associates.moc"
