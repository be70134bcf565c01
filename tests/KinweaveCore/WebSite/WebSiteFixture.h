#pragma once

#include "KinweaveCore/Model/ModelConstants.h"

#include "tests/support/PersonMaking.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

// Texts a web page must show as they are and never read as markup.
namespace HostileText {
inline const QString script = QStringLiteral("<script>document.title='pwned'</script>");
inline const QString attribute = QStringLiteral("\"><img src=x onerror=alert(1)>");
inline const QString endTitle = QStringLiteral("</title><b>bold</b>");
inline const QString entity = QStringLiteral("Smith &amp; Sons");
inline const QString rightToLeft = QStringLiteral("אברהם כהן");
inline const QString emoji = QStringLiteral("Zoë 🌳👪");
} // namespace HostileText

// A small tree: a dead couple with a living daughter who has a private fact, and a private
// cousin; names, places and notes hold the hostile texts.
struct WebSiteFixture
{
    ManagedObjectContext context;
    Person *father = nullptr;
    Person *mother = nullptr;
    Person *daughter = nullptr;
    Person *cousin = nullptr;
    Family *family = nullptr;

    WebSiteFixture()
    {
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        father = makePerson(context, "", "", Gender::Male, "12 MAR 1901", "", "1970", "");
        father->setFirstName(HostileText::script);
        father->setLastName(HostileText::entity);
        father->setBirthPlace(HostileText::attribute);
        mother = makePerson(context, "", "", Gender::Female, "1905", "", "1980", "");
        mother->setFirstName(HostileText::rightToLeft);
        mother->setLastName(HostileText::emoji);
        Note *note = father->createNote();
        note->setText(HostileText::endTitle + QStringLiteral("\nsecond line"));
        daughter =
            makePerson(context, "Living", "Daughter", Gender::Female, "3 JUN 1990", "Livingtown", "", "");
        PersonFact *fact = daughter->createNewPersonFact();
        fact->setValue(QStringLiteral("PRIVATE-FACT-VALUE"));
        fact->setIsPrivate(true);
        PersonFact *openFact = father->createNewPersonFact();
        openFact->setValue(QStringLiteral("ANOTHER-PRIVATE-FACT"));
        openFact->setIsPrivate(true);
        cousin = makePerson(context, "Hidden", "Cousin", Gender::Male, "1920", "", "1999", "");
        cousin->setIsPrivate(true);
        // The private cousin's wife is on the site; their family must not name him.
        Person *aunt = makePerson(context, "Open", "Aunt", Gender::Female, "1922", "Auntville", "2001", "");
        Family *cousins = context.createNewFamily();
        cousins->setMan(cousin);
        cousins->setWoman(aunt);
        FamilyEvent *wedding = cousins->createNewFamilyEvent();
        wedding->setDate(QStringLiteral("1950"));
        Place *church = context.createNewPlace();
        church->setPlace(QStringLiteral("Weddingtown"));
        wedding->setAssignedPlace(church);
        family = context.createNewFamily();
        family->setMan(father);
        family->setWoman(mother);
        family->addChildToFamily(daughter);
    }
};

// Every file of a written site as text, by path relative to its folder.
inline QHash<QString, QString> siteFiles(const QString &folder)
{
    QHash<QString, QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(path), QString::fromUtf8(file.readAll()));
    }
    return files;
}
