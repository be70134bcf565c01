#pragma once

#include "bench/BenchSupport.h"
#include "bench/ChartBenchSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

// A full pedigree of that many generations, in ancestor numbering, each person born 25 years before
// the child; answers the root.
inline Person *fullPedigree(ManagedObjectContext *context, int generations)
{
    const int count = (1 << generations) - 1;
    QList<Person *> pedigree(count + 1, nullptr);
    for (int n = 1; n <= count; ++n) {
        Person *person = context->createNewPerson();
        person->setFirstName(QStringLiteral("Person"));
        person->setLastName(QString::number(n));
        person->setGender(n % 2);
        person->setBirthDate(
            QStringLiteral("%1 MAR %2").arg(1 + n % 28).arg(2000 - 25 * (31 - __builtin_clz(n))));
        pedigree[n] = person;
    }
    return joinIntoPedigree(context, pedigree);
}

// The left button's press, drag and release on a view, as the mouse sends them.
inline void sendMouse(QWidget *view, QEvent::Type type, const QPointF &point, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, point, view->mapToGlobal(point),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// The median and worst of the times of frames (ms) and the frames per second they give.
inline void reportFrameTimes(const QByteArray &prefix, QList<double> times)
{
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double time : times)
        sum += time;
    figure((prefix + "_median").constData(), times.at(times.size() / 2), "ms");
    figure((prefix + "_worst").constData(), times.last(), "ms");
    figure((prefix + "_fps").constData(), 1000.0 * times.size() / sum, "fps");
}
