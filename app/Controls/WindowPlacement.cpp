/*
 * Works out window frames by plain rectangle arithmetic; only availableGeometry asks for a screen.
 * It gives an empty rectangle when there is none, and the other functions then leave the frame
 * unbounded.
 */
#include "app/Controls/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QRect WindowPlacement::keptWithin(const QRect &frame, const QRect &available)
{
    if (available.isEmpty())
        return frame;
    // The size is cut first, so the later moves to the left and top cannot push the other edges
    // out again. A frame at x 900 and 400 wide, in an area 1000 wide from 0, moves to x 600.
    QRect kept(frame.topLeft(), frame.size().boundedTo(available.size()));
    if (kept.right() > available.right())
        kept.moveRight(available.right());
    if (kept.bottom() > available.bottom())
        kept.moveBottom(available.bottom());
    if (kept.left() < available.left())
        kept.moveLeft(available.left());
    if (kept.top() < available.top())
        kept.moveTop(available.top());
    return kept;
}

QRect WindowPlacement::centred(const QRect &frame, const QRect &available)
{
    if (available.isEmpty())
        return frame;
    QRect centred(QPoint(), frame.size().boundedTo(available.size()));
    centred.moveCenter(available.center());
    return centred;
}

QRect WindowPlacement::cascaded(const QRect &frame, const QList<QRect> &occupied, const QRect &available)
{
    const auto taken = [&occupied](const QRect &candidate) {
        return std::any_of(occupied.cbegin(), occupied.cend(), [&candidate](const QRect &other) {
            // Corners less than 13 apart, across and down added, count as the same. One step adds
            // 52, so it clears the window it started on.
            return (other.topLeft() - candidate.topLeft()).manhattanLength() < cascadeStep / 2;
        });
    };
    QRect placed = keptWithin(frame, available);
    // The limit of 40 ends the search in a crowded area; the last place tried is then returned
    // even if taken.
    for (int step = 0; step < 40 && taken(placed); ++step) {
        placed.translate(cascadeStep, cascadeStep);
        if (!available.isEmpty()
            && (placed.right() > available.right() || placed.bottom() > available.bottom()))
            placed.moveTopLeft(available.topLeft() + QPoint(cascadeStep * (step % 8), 0));
    }
    return placed;
}

QRect WindowPlacement::availableGeometry(const QWidget *window)
{
    const QScreen *screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
