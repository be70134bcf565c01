#pragma once

#include "tests/app/EditSheets/EditSheetTestPane.h"

#include "app/Controls/GUIAnimations.h"

#include "platform/UserDefaults.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <functional>

inline UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// The sheet rebuilds when the event loop is about to wait, which only a running loop does (the waits
// of the test library only poll). Runs the loop until the condition holds, or for timeoutMs.
inline bool runLoopUntil(const std::function<bool()> &condition, int timeoutMs = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

inline void runLoopFor(int ms)
{
    runLoopUntil([] { return false; }, ms);
}

#define KW_RUN_UNTIL(condition) QVERIFY2(runLoopUntil([&] { return bool(condition); }), #condition)

inline void setDefault(const char *key, const QVariant &value)
{
    defaults()->setObjectForKey(value, QString::fromLatin1(key));
}

// Every test starts from the settings a new user has, without animations to wait for.
inline void resetSheetSettings()
{
    for (const QString &key : defaults()->allKeys())
        defaults()->removeObjectForKey(key);
    setDefault(GUIAnimations::animateGUIElementsKey, false);
}

// The test pane in a window, sized so that the blocks get the content width asked for (at base size
// 12 the blocks sit 27 points inside the content view).
struct OpenSheet
{
    explicit OpenSheet(int contentWidth = 600, int height = 900)
        : pane(&context)
    {
        personA = context.createNewPerson();
        personA->setLastName(QStringLiteral("Amsel"));
        personB = context.createNewPerson();
        personB->setLastName(QStringLiteral("Brandt"));
        window.resize(contentWidth + 54, height);
        pane.addAsSubViewToContainerView(&window);
        pane.performContentViewInitialization();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(sheet());
        // Whatever frame the pane puts around the sheet, give the sheet exactly the width asked for.
        const int frame = window.width() - sheet()->width();
        window.resize(contentWidth + 54 + frame, height + (window.height() - sheet()->height()));
        QCoreApplication::processEvents();
    }
    EditSheetView *sheet() const { return pane.sheet(); }
    EditSheetViewContentView *content() const { return sheet()->currentContentView(); }
    template<class T>
    T *block() const
    {
        return content() ? qobject_cast<T *>(content()->subViewWithClass(T::staticMetaObject.className()))
                         : nullptr;
    }
    // Shows root and waits for the pass that builds it.
    void show(ManagedObject *root)
    {
        sheet()->rebuildWithRootObject(root);
        KW_RUN_UNTIL(!sheet()->isRebuildPending() && !sheet()->isAnimationRunning());
    }

    ManagedObjectContext context;
    QWidget window;
    EditSheetTestPane pane;
    Person *personA = nullptr;
    Person *personB = nullptr;
};
