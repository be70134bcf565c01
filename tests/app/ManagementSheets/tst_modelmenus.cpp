/*
 * Checks the menus that are built from the database or from fixed value lists, and the copying of
 * a citation through the clipboard. The menu tests call a builder, own the returned menu through a
 * unique_ptr, and compare titles, tags and represented objects; choosing an item is done by
 * triggering its action, without popping the menu up. Where a state changes, the menu is built
 * anew and read again. The citation test puts different contents on the clipboard and expects
 * either a full copy in the target or no change at all.
 */
#include "tests/support/TestSupport.h"

#include "app/EditSheets/SharedContent/SourceRelationPasteboard.h"
#include "app/ManagementSheets/ConclusionTypeMenus.h"
#include "app/ManagementSheets/LabelMenus.h"
#include "app/ManagementSheets/ModelMenuItem.h"
#include "app/ManagementSheets/SourceRepositoryMenus.h"
#include "app/ManagementSheets/ValueMenus.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMimeData>

#include <memory>

namespace {
// Shows a separator as "-", so one comparison covers both the texts and the grouping. Positions in
// this list match those in actions().
QStringList titles(const QMenu *menu)
{
    QStringList result;
    for (QAction *item : menu->actions())
        result.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return result;
}

// Leaves separators out, so positions here can fall behind those in titles() and actions() once a
// separator has passed.
QList<int> tags(const QMenu *menu)
{
    QList<int> result;
    for (QAction *item : menu->actions()) {
        if (!item->isSeparator())
            result.append(ModelMenuItem::tag(item));
    }
    return result;
}

// Returns the first item with exactly this text, or null when there is none.
QAction *itemTitled(const QMenu *menu, const QString &title)
{
    for (QAction *item : menu->actions()) {
        if (item->text() == title)
            return item;
    }
    return nullptr;
}

Label *newLabel(ManagedObjectContext &context, const QString &title)
{
    auto *label = context.insertNew<Label>();
    label->setTitle(title);
    return label;
}

// Puts raw bytes under the pasteboard type for citations and sets no other format, so a test can
// offer contents that copying a citation wouldn't produce.
std::unique_ptr<QMimeData> pasteboardWith(const QByteArray &bytes)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(SharedContentKeys::SourceRelationObjectIDStringPasteboardType), bytes);
    return data;
}
} // namespace

// Each test makes its own database where it needs one, so labels, types and citations don't carry
// over from one test to the next.
class TestModelMenus : public QObject
{
    Q_OBJECT

private slots:
    // Two persons of which one carries A: A is mixed; choosing it gives it to both, choosing it
    // again takes it from both; remove-all shows only while a listed label is carried.
    void theLabelMenuShowsAndTogglesTheLabelsOfSeveralObjects()
    {
        ManagedObjectContext context;
        Label *a = newLabel(context, QStringLiteral("A"));
        newLabel(context, QStringLiteral("b"));
        Person *first = context.createNewPerson();
        Person *second = context.createNewPerson();
        first->addLabel(a);
        // The menu works on the whole list: the state of an item sums up both persons, and
        // choosing it changes both.
        const QList<BaseObject *> both {first, second};

        std::unique_ptr<QMenu> menu(LabelMenus::labelMenuWithManagedObjectContext(&context, both));
        QCOMPARE(titles(menu.get()),
            QStringList({QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("-"),
                QStringLiteral("Remove All Labels")}));
        // Labels are numbered from 1 in menu order, and the remove item has a tag of its own. The
        // separator doesn't show up in this list.
        QCOMPARE(tags(menu.get()), QList<int>({1, 2, LabelMenus::removeAllLabelsTag}));
        // One of two persons carries A, which makes it mixed; none carries b, which makes it off.
        QCOMPARE(ModelMenuItem::state(itemTitled(menu.get(), QStringLiteral("A"))),
            int(ModelMenuItem::MixedState));
        QCOMPARE(
            ModelMenuItem::state(itemTitled(menu.get(), QStringLiteral("b"))), int(ModelMenuItem::OffState));
        QCOMPARE(ModelMenuItem::representedObject(itemTitled(menu.get(), QStringLiteral("A"))), a);
        menu->adjustSize();
        QDir().mkpath(QStringLiteral(KW_BINARY_DIR "/screenshots"));
        menu->grab().save(QStringLiteral(KW_BINARY_DIR "/screenshots/LabelMenuForTwoPersons.png"));

        itemTitled(menu.get(), QStringLiteral("A"))->trigger();
        // The first person already had A. Comparing with a list of exactly one label shows that it
        // wasn't added a second time.
        QCOMPARE(first->assignedLabels(), QList<Label *>({a}));
        QCOMPARE(second->assignedLabels(), QList<Label *>({a}));

        // The new state is read from a newly built menu; reset() deletes the old one.
        menu.reset(LabelMenus::labelMenuWithManagedObjectContext(&context, both));
        QAction *itemA = itemTitled(menu.get(), QStringLiteral("A"));
        QCOMPARE(ModelMenuItem::state(itemA), int(ModelMenuItem::OnState));
        QVERIFY(itemA->isChecked());
        itemA->trigger();
        QVERIFY(first->assignedLabels().isEmpty());
        QVERIFY(second->assignedLabels().isEmpty());

        // Nobody carries a label now: no remove-all; an empty list of objects sets no state.
        menu.reset(LabelMenus::labelMenuWithManagedObjectContext(&context, both));
        QCOMPARE(titles(menu.get()), QStringList({QStringLiteral("A"), QStringLiteral("b")}));
        menu.reset(LabelMenus::labelMenuWithManagedObjectContext(&context, QList<BaseObject *>()));
        QCOMPARE(titles(menu.get()), QStringList({QStringLiteral("A"), QStringLiteral("b")}));

        // One carrier out of two is enough to bring the remove item back.
        second->addLabel(a);
        bool editAsked = false;
        // Passing a callback is what adds the edit item, set off by a separator of its own.
        menu.reset(LabelMenus::labelMenuWithManagedObjectContext(
            &context, both, [&editAsked] { editAsked = true; }));
        // mid(2) skips the label items A and b, leaving what follows them.
        QCOMPARE(titles(menu.get()).mid(2),
            QStringList({QStringLiteral("-"), QStringLiteral("Remove All Labels"), QStringLiteral("-"),
                QStringLiteral("Edit Labels…")}));
        // The first person carries nothing at this point, so the removal has to cope with objects
        // that have no label.
        itemTitled(menu.get(), QStringLiteral("Remove All Labels"))->trigger();
        QVERIFY(second->assignedLabels().isEmpty());
        itemTitled(menu.get(), QStringLiteral("Edit Labels…"))->trigger();
        QVERIFY(editAsked);

        // A menu that outlives its database represents nothing, and choosing its items does nothing.
        std::unique_ptr<QMenu> kept;
        {
            // This database is destroyed at the closing brace while the menu lives on in kept. Its
            // items must then yield null and not a pointer to the deleted label.
            ManagedObjectContext closed;
            Person *someone = closed.createNewPerson();
            newLabel(closed, QStringLiteral("X"));
            kept.reset(
                LabelMenus::labelMenuWithManagedObjectContext(&closed, QList<BaseObject *>({someone})));
        }
        QVERIFY(!ModelMenuItem::representedObject(kept->actions().first()));
        // No check follows: getting past this call without a crash is the test.
        kept->actions().first()->trigger();
    }

    void typeAndRepositoryMenusListWhatCanBeChosen()
    {
        ManagedObjectContext context;
        // Restricted to one kind of type, the one the menu below is asked for.
        ConclusionType::addOrUpdateStandardConclusionTypes(
            &context, false, QStringLiteral("ConclusionPersonFactType"));
        ConclusionType *religion =
            context.findConclusionTypeForIdentifier(QStringLiteral("_PersonFact_Religion"));
        // A disabled type stays in the database but must not be offered in the menu.
        religion->setIsEnabled(false);
        bool managed = false;
        std::unique_ptr<QMenu> types(ConclusionTypeMenus::conclusionMenuInManageObjectContext(
            QStringLiteral("ConclusionPersonFactType"), &context, [&managed] { managed = true; }));
        const QStringList typeTitles = titles(types.get());
        QVERIFY(!typeTitles.contains(religion->localizedTypeNameStringForDisplay()));
        QVERIFY(typeTitles.contains(QStringLiteral("Occupation")));
        // The last two entries are the separator and the manage item. They are cut off so that
        // just the type names are compared with their sorted copy.
        QStringList names = typeTitles.mid(0, typeTitles.size() - 2);
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(),
            [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
        QCOMPARE(names, sorted);
        QCOMPARE(typeTitles.last(), QStringLiteral("Manage Event Types…"));
        types->actions().last()->trigger();
        QVERIFY(managed);

        // No repositories: the none item, its separator and the edit item, without a second separator.
        std::unique_ptr<QMenu> repositories(SourceRepositoryMenus::allSourceRepositoriesInContext(
            &context, [] {}, true));
        QCOMPARE(titles(repositories.get()),
            QStringList({QStringLiteral("No Repository"), QStringLiteral("-"),
                QStringLiteral("Edit Repositories…")}));
        SourceRepository *archive = context.createNewSourceRepository();
        archive->setName(QStringLiteral("State Archive"));
        context.createNewSourceRepository();
        // Without a callback and the flag, the menu holds the two repositories and nothing more.
        repositories.reset(SourceRepositoryMenus::allSourceRepositoriesInContext(&context));
        QCOMPARE(repositories->actions().size(), 2);
        // An unnamed repository is listed under its description.
        auto *unnamed = ModelMenuItem::representedObjectAs<SourceRepository>(repositories->actions().at(0));
        QVERIFY(unnamed && unnamed != archive);
        QCOMPARE(repositories->actions().at(0)->text(), unnamed->objectDescription());
        QCOMPARE(ModelMenuItem::representedObject(repositories->actions().at(1)), archive);
    }

    void valueMenusEndAtTheFirstCodeWithoutText()
    {
        std::unique_ptr<QMenu> type(ToDoMenus::localizedTypeMenu());
        // The codes run from 0 as long as there is a text: 0 to 3 have one and 4 has none, so the
        // menu has four items. A new code has to follow on without a gap to be listed.
        QCOMPARE(tags(type.get()), QList<int>({0, 1, 2, 3}));
        QVERIFY(ToDo::localizedToDoTypeForType(4).isEmpty());
        std::unique_ptr<QMenu> status(ToDoMenus::localizedStatusMenu());
        QCOMPARE(tags(status.get()), QList<int>({0, 1, 2}));
        // Status items carry an icon as well; code 3, just past the end of the menu, has none.
        QVERIFY(!status->actions().at(2)->icon().isNull());
        QVERIFY(ToDo::iconForStatus(3).isNull());
        std::unique_ptr<QMenu> priority(ToDoMenus::localizedPriorityMenu());
        QCOMPARE(titles(priority.get()),
            QStringList({QStringLiteral("Low"), QStringLiteral("Normal"), QStringLiteral("High")}));

        std::unique_ptr<QMenu> names(AdditionalNameMenus::menuForAdditionalNameType());
        // Not in numerical order: 0, 3 and 7 come first as a group. The separator after them is at
        // index 3 in titles() and is missing from tags().
        QCOMPARE(tags(names.get()), QList<int>({0, 3, 7, 1, 2, 4, 5, 6, 8, 9, 10}));
        QCOMPARE(titles(names.get()).at(3), QStringLiteral("-"));
        QCOMPARE(names->actions().at(0)->text(), QStringLiteral("Maiden Name"));

        // Every call gets a menu of its own.
        std::unique_ptr<QMenu> evidence(SourceRelationMenus::sourceRelationEvidenceMenu());
        std::unique_ptr<QMenu> evidenceAgain(SourceRelationMenus::sourceRelationEvidenceMenu());
        // Two separate menus with equal contents: each caller owns its own and may delete it, as
        // the unique_ptrs here do.
        QVERIFY(evidence.get() != evidenceAgain.get());
        QCOMPARE(tags(evidence.get()), QList<int>({0, 1, 2, 3}));
        QCOMPARE(titles(evidenceAgain.get()), titles(evidence.get()));
        std::unique_ptr<QMenu> quality(SourceRelationMenus::sourceRelationQualityMenu());
        QCOMPARE(tags(quality.get()), QList<int>({0, 1, 2}));

        std::unique_ptr<QMenu> temples(EventLDSSupportMenus::ldsTempleMenu());
        QCOMPARE(temples->actions().at(0)->text(), QStringLiteral("No Temple"));
        // The two leading items have negative tags, so they can't be mistaken for a place in the
        // list of temples.
        QCOMPARE(ModelMenuItem::tag(temples->actions().at(0)), -1);
        QCOMPARE(ModelMenuItem::tag(temples->actions().at(1)), -256);
        // Two leading items plus one for each temple code, so the first temple is at index 2.
        QCOMPARE(temples->actions().size(), Event::ldsTempleCodes().size() + 2);
        QCOMPARE(temples->actions().at(2)->text(), QStringLiteral("Salt Lake City, Utah (SLAKE)"));
        // The text is for reading, with the code in brackets; the bare code travels in the item's
        // data.
        QCOMPARE(temples->actions().at(2)->data().toString(), QStringLiteral("SLAKE"));
        std::unique_ptr<QMenu> status2(EventLDSSupportMenus::ldsStatusMenuForEventKey(
            QStringLiteral("_FamilyEvent_LDSSealingToSpouse")));
        QCOMPARE(status2->actions().at(1)->text(), QStringLiteral("Sealing Cancelled"));
        std::unique_ptr<QMenu> none(
            EventLDSSupportMenus::ldsStatusMenuForEventKey(QStringLiteral("_PersonEvent_Birth")));
        // A key without such statuses gives an empty menu and not null, so callers can use the
        // result without a check.
        QVERIFY(none->actions().isEmpty());
    }

    // Every row except the first must be refused. The column kind chooses what pastingACitation
    // puts on the clipboard.
    void pastingACitation_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("pastes");
        QTest::newRow("copied citation") << "citation" << true;
        QTest::newRow("citation of another open database") << "other database" << false;
        QTest::newRow("a person's identifier") << "person" << false;
        QTest::newRow("a deleted citation") << "deleted" << false;
        QTest::newRow("empty string") << "empty" << false;
        QTest::newRow("malformed string") << "garbage" << false;
        QTest::newRow("plain text only") << "text" << false;
    }

    void pastingACitation()
    {
        QFETCH(QString, kind);
        QFETCH(bool, pastes);
        ManagedObjectContext context;
        // Stays open during the whole test, so its citation really exists; it is refused for
        // belonging to another database, not for being gone.
        ManagedObjectContext other;
        Source *source = context.createNewSource();
        Person *person = context.createNewPerson();
        SourceRelation *copied = context.createNewSourceRelation();
        copied->setSource(source);
        copied->setPage(QStringLiteral("p. 12"));
        // Three different values, so a copy that mixes up the quality fields can't pass.
        copied->setQualitySource(2);
        copied->setQualityInformation(1);
        copied->setQualityEvidence(3);
        // Two notes, one with text and one left empty. Just the one with text is expected in the
        // pasted citation.
        copied->createEmptyNoteWithoutPlaceholder()->setText(QStringLiteral("Entry 42"));
        copied->createEmptyNoteWithoutPlaceholder();
        SourceRelation *foreign = other.createNewSourceRelation();
        SourceRelation *doomed = context.createNewSourceRelation();
        // The identifier is read before the deletion, so the clipboard can name an object that no
        // longer exists.
        const QString doomedID = doomed->objectIDString();
        context.deleteObject(doomed);

        QClipboard *clipboard = QGuiApplication::clipboard();
        if (kind == QLatin1String("citation")) {
            SourceRelationPasteboard::copySourceRelationToPasteboard(copied, clipboard);
        } else if (kind == QLatin1String("text")) {
            // The identifier is a valid one, but it is offered as plain text without the citation
            // type, and that has to be refused.
            clipboard->setText(copied->objectIDString());
        } else {
            // Each entry goes in under the right type, so the refusal has to come from the
            // contents: another database, another entity, a deleted object, no bytes, or bytes
            // that aren't valid UTF-8.
            const QHash<QString, QByteArray> bytes {
                {QStringLiteral("other database"), foreign->objectIDString().toUtf8()},
                {QStringLiteral("person"), person->objectIDString().toUtf8()},
                {QStringLiteral("deleted"), doomedID.toUtf8()}, {QStringLiteral("empty"), QByteArray()},
                {QStringLiteral("garbage"), QByteArray("x-kwv://\xff\xfe/../p1")}};
            // The clipboard takes ownership of the mime data, hence release().
            clipboard->setMimeData(pasteboardWith(bytes.value(kind)).release());
        }
        // The answer given here has to agree with what the actual paste does below.
        QCOMPARE(SourceRelationPasteboard::canPasteSourceRelationFromPasteboard(clipboard, &context), pastes);

        // A refused paste must leave the count as it was, so no half-made citation stays behind; a
        // good one adds exactly 1.
        const int before = context.countForEntity(QStringLiteral("SourceRelation"));
        Person *target = context.createNewPerson();
        SourceRelation *pasted = SourceRelationPasteboard::createNewSourceRelationFromPasteboard(
            clipboard, &context, nullptr, target);
        QCOMPARE(context.countForEntity(QStringLiteral("SourceRelation")), before + (pastes ? 1 : 0));
        if (!pastes) {
            QVERIFY(!pasted);
            // The checks below read the pasted citation, which is null for a refused row.
            return;
        }
        QVERIFY(pasted && pasted != copied);
        // The source is shared and not copied: both citations point to the same one, while the new
        // citation belongs to target.
        QCOMPARE(pasted->source(), source);
        QCOMPARE(pasted->sourceContainer(), static_cast<SourceContainer *>(target));
        QCOMPARE(pasted->page(), QStringLiteral("p. 12"));
        QCOMPARE(pasted->qualitySource(), 2);
        QCOMPARE(pasted->qualityInformation(), 1);
        QCOMPARE(pasted->qualityEvidence(), 3);
        QCOMPARE(pasted->notes().size(), 1);
        QCOMPARE(pasted->notes().first()->text(), QStringLiteral("Entry 42"));
    }
};

// The include below supplies the generated code for the Q_OBJECT class, which is declared in this
// .cpp file and not in a header.
KW_TEST_MAIN(TestModelMenus)
#include "tst_modelmenus.moc"
