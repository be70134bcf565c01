#pragma once

#include <QSizeF>

#include <memory>
#include <vector>

class VirtualTreeController;

// Draws the scene of a VirtualTreeController with the fixed-function OpenGL calls of the current
// context: the solids and lines are compiled into display lists and the cards' faces (name, years,
// picture) painted into texture atlases, one atlas a frame, all made again after the scene changes.
class VirtualTreeRenderer
{
public:
    VirtualTreeRenderer();
    ~VirtualTreeRenderer();

    // The next frame makes lists and atlases again.
    void invalidate() { m_valid = false; }
    // One frame of the given size (backing pixels) into the current context.
    void draw(const VirtualTreeController &controller, const QSizeF &size);
    // Frees what it made; the context it made them in is current.
    void release();
    // The context is gone: nothing to free.
    void forget();

private:
    void build(const VirtualTreeController &controller);
    // Paints and uploads the next atlas of card faces; false when all are there.
    bool addNextAtlas(const VirtualTreeController &controller);

    struct State;
    std::unique_ptr<State> m_state;
    bool m_valid = false;
};
