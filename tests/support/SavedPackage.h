#pragma once

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include <cstdio>

// A package controller of the test's own for a path, given back when the test is done with it.
struct Package
{
    explicit Package(const QString &path)
        : controller(CoreDataPackageController::getOrCreatePackageControllerForURL(path))
    {
    }
    ~Package() { CoreDataPackageController::removePackageController(controller); }
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;
    CoreDataPackageController *controller;
    ManagedObjectContext *context() const { return controller->managedObjectContext(); }
};

// Makes and saves a package of `persons` persons, named "Person <n>" with the given last name, with a
// family for every two and a birth for each of the first `births`. Answers whether it could be
// opened and saved.
inline bool makeSavedPackage(const QString &path, int persons, const QString &lastName, int births = 0)
{
    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    bool ok = controller->open();
    if (ok) {
        ManagedObjectContext *context = controller->managedObjectContext();
        if (births > 0)
            ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
        ConclusionType *birth = births > 0
            ? context->findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Birth"))
            : nullptr;
        context->beginBulkChanges();
        Person *previous = nullptr;
        for (int i = 0; i < persons; ++i) {
            Person *p = context->createNewPerson();
            p->setFirstName(QStringLiteral("Person %1").arg(i));
            p->setLastName(lastName);
            if (i < births) {
                PersonEvent *event = p->createNewPersonEvent();
                event->setConclusionType(birth);
                event->setDate(QString::number(1800 + i));
            }
            if (i % 2 == 1) {
                Family *f = context->createNewFamily();
                f->setMan(previous);
                f->setWoman(p);
            }
            previous = p;
        }
        context->endBulkChanges();
        ok = controller->save();
    }
    CoreDataPackageController::removePackageController(controller);
    return ok;
}

// The saving child of the killed-save checks: gives everybody the last name, adds `added` persons of
// that name, prints "saving" when the save starts and answers the exit status (0: saved).
inline int renameEveryoneAndSave(const QString &path, const QString &lastName, int added)
{
    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    if (!controller->open())
        return 2;
    ManagedObjectContext *context = controller->managedObjectContext();
    context->beginBulkChanges();
    for (Person *p : context->allPersonsInContext())
        p->setLastName(lastName);
    for (int i = 0; i < added; ++i)
        context->createNewPerson()->setLastName(lastName);
    context->endBulkChanges();
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    return controller->save() ? 0 : 1;
}
