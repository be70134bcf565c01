#pragma once

#include <QVariant>

#include <functional>

// One column of a list block, declared once in the block's table of columns; the list answers its
// column hooks (count, header title and image, width, cell, sort value) from the table.
struct EditSheetListColumn
{
    // The cell each row shows in the column.
    enum class Cell { None, Image, Checkbox, TextField, Text, Date, Label };

    // A fixed width in pixels, a share of the table's width, or a share less the room the fixed
    // columns take (the block's widest column gives it up).
    struct Width
    {
        float share = 0.0f;
        qint64 pixels = 0;
        bool lessFixedColumns = false;
    };
    static constexpr Width fixed(qint64 pixels) { return {0.0f, pixels, false}; }
    static constexpr Width share(float share) { return {share, 0, false}; }
    static constexpr Width shareLessFixedColumns(float share) { return {share, 0, true}; }
    // The column of a small image (labels, media, status) beside the texts.
    static constexpr Width imageWidth() { return fixed(24); }

    // The column's name in the block's own code.
    const char *key = nullptr;
    // The header's title, a key of a text table; none: the header has no title.
    const char *titleTable = nullptr;
    const char *titleKey = nullptr;
    // The header's image by name; none: no image.
    const char *image = nullptr;
    Width width;
    Cell cell = Cell::None;
    // What the rows sort by in this column; none: the cell's value.
    std::function<QVariant(const QVariant &object)> sortValue;

    // A small image column under its header image.
    static EditSheetListColumn imageColumn(
        const char *key, const char *image, std::function<QVariant(const QVariant &object)> sortValue = {})
    {
        return {.key = key,
            .image = image,
            .width = imageWidth(),
            .cell = Cell::Image,
            .sortValue = std::move(sortValue)};
    }
};
