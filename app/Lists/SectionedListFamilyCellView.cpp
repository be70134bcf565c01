/*
 * Draws a family as two partners side by side, with the first marriage date and the children's
 * names below when there are any. Configuring copies names, icons and texts from the family into
 * the cell and then lays it out. The layout looks at the two lower texts to choose between a
 * two-row and a one-row form, so they have to be filled first. Both forms set the frames and
 * hidden flags anew, because the same cell is used for row after row.
 */
#include "app/Lists/SectionedListFamilyCellView.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "platform/Localization.h"

#include <cmath>

SectionedListObjectAttributeInformations SectionedListFamilyCellView::defaultObjectAttributeInformations()
{
    return SectionedListObjectAttributeInformation::defaultAttributeInformationsForEntityName(
        QStringLiteral("Family"));
}

void SectionedListFamilyCellView::setupSectionedListBaseCellView()
{
    setBorder(QSize(4, 8));
    setSpacing(QSize(4, 4));
    // The family cell shows no name line of its own: the partners take its place.
    textField().hidden = true;
    setUpNameField(partner1TextField);
    setUpNameField(partner2TextField);
    // Each partner has half the row: a name cut in its middle leaves neither given name nor surname
    // whole, so a long one keeps its beginning (the whole name is the tool tip).
    partner1TextField.elideMode = partner2TextField.elideMode = Qt::ElideRight;
    setUpSecondLineField(additionalInfoTextField, true);
    setUpSecondLineField(childrenTextField, false);
    childrenTextField.alignment = Qt::AlignRight | Qt::AlignTop;
    childrenTextField.elideMode = Qt::ElideRight;
    childrenTextField.toolTipWhenTruncated = true;
    for (TextField *field :
        {&partner1TextField, &partner2TextField, &additionalInfoTextField, &childrenTextField})
        addTextField(field);
    for (ImageView *view : {&labelImageView, &partner1ImageView, &partner2ImageView})
        addImageView(view);
    // Gives the fields their colours for the first time; without it they would stay invalid, and
    // paint would use plain black until the style changes.
    backgroundStyleChanged();
}

// In the light style the names are darker (0.2) than the lower line (0.4).
void SectionedListFamilyCellView::backgroundStyleChanged()
{
    const bool dark = isBackgroundStyleDark();
    partner1TextField.color = partner2TextField.color =
        dark ? QColor(Qt::white) : QColor::fromRgbF(0.2, 0.2, 0.2);
    additionalInfoTextField.color = childrenTextField.color =
        dark ? QColor(Qt::white) : QColor::fromRgbF(0.4, 0.4, 0.4);
}

void SectionedListFamilyCellView::sectionedListViewConfigureCellViewWithObject(
    SectionedListView *, KeyValueCoding *object)
{
    auto *family = dynamic_cast<Family *>(object);
    if (!family)
        return;
    // A missing partner and a partner without a name get different placeholders. The icon is
    // emptied for a missing one, or the previous family's icon would remain.
    const auto partner = [](Person *person, TextField &name, ImageView &icon) {
        if (!person) {
            name.text = L("CoreCommon", "_Common_UnknownPerson");
            icon.image = QImage();
            return;
        }
        const QString fullName = person->cached_fullName();
        name.text = fullName.isEmpty() ? L("CoreCommon", "_Common_UnnamedPerson") : fullName;
        icon.image = ListDisplayKeys::genderIconOfPerson(person);
    };
    partner(family->man(), partner1TextField, partner1ImageView);
    partner(family->woman(), partner2TextField, partner2ImageView);
    additionalInfoTextField.text = ListDisplayKeys::firstMarriageDate(family);
    childrenTextField.text = ListDisplayKeys::stringWithAllChildNamesSortedByBirthDate(family);
    labelImageView.image = ListDisplayKeys::labelImage(family);
    layoutSectionedListBaseCellView();
}

void SectionedListFamilyCellView::layoutSectionedListBaseCellView()
{
    const int W = size().width(), H = size().height();
    const int bw = border().width(), bh = border().height(), sw = spacing().width(), sh = spacing().height();
    // Two equal columns share what the borders, two gaps and the 16 wide label leave. At width 300
    // with border and spacing 4 that is (300 - 8 - 8 - 16) / 2 = 134. The second column starts at
    // 142 and ends at 276, one gap before the label at 280.
    const int column = int(std::floor((W - 2 * bw - 2 * sw - 16) / 2.0));
    setSeparatorLeftInset(bw + 18);
    const int x2 = bw + column + sw;
    const bool twoRows = !additionalInfoTextField.text.isEmpty() || !childrenTextField.text.isEmpty();
    // An icon without an image gets an empty frame. The names keep their 18 pixels of indent (16
    // for the icon, 2 as gap) all the same, so they line up from row to row.
    const auto placeIcon = [](ImageView &icon, int x, int y) {
        icon.frame = icon.hasImage() ? QRect(x, y, 16, 16) : QRect();
    };
    if (twoRows) {
        // At height 44 with vertical border 8, the names are 14 high and lie at y 8 to 22. With an
        // odd height the spare pixel goes above them: at 45 they start at 9.
        const int nameHeight = H / 2 - bh;
        const int top = H - H / 2 - nameHeight;
        for (TextField *name : {&partner1TextField, &partner2TextField})
            name->alignment = Qt::AlignLeft | Qt::AlignBottom;
        partner1TextField.frame = QRect(bw + 18, top, column - 18, nameHeight);
        partner2TextField.frame = QRect(x2 + 18, top, column - 18, nameHeight);
        const int iconY = H - (H / 2 - 1) - 16;
        placeIcon(partner1ImageView, bw, iconY);
        placeIcon(partner2ImageView, x2, iconY);
        placeIcon(labelImageView, W - bw - 16, iconY);
        // At height 44 the lower line is 22 - 8 - 4 = 10 high and starts at y 26.
        const int lowerHeight = H / 2 - bh - sh;
        const int lowerY = H - bh - lowerHeight;
        // The date has a fixed width of 80. At width 300 the children's names run from 88 to the
        // right border at 296.
        additionalInfoTextField.frame = QRect(bw, lowerY, 80, lowerHeight);
        childrenTextField.frame = QRect(bw + 80 + sw, lowerY, W - 2 * bw - sw - 80, lowerHeight);
        // The one-row form hides these fields, so they must be shown again for a family that has a
        // date or children.
        additionalInfoTextField.hidden = childrenTextField.hidden = false;
        return;
    }
    // The taller of the two names sets one height for both, so they share the same top and middle
    // line.
    const int h = std::max(partner1TextField.fittedSize().height(), partner2TextField.fittedSize().height());
    const int y = int(std::floor((H - h) / 2.0));
    for (TextField *name : {&partner1TextField, &partner2TextField})
        name->alignment = Qt::AlignLeft | Qt::AlignVCenter;
    partner1TextField.frame = QRect(bw + 18, y, column - 18, h);
    partner2TextField.frame = QRect(x2 + 18, y, column - 18, h);
    const int iconY = int(std::floor((H - 16) / 2.0));
    placeIcon(partner1ImageView, bw, iconY);
    placeIcon(partner2ImageView, x2, iconY);
    placeIcon(labelImageView, W - bw - 16, iconY);
    // Drops the frames of an earlier two-row family, so nothing is drawn or found there.
    additionalInfoTextField.frame = childrenTextField.frame = QRect();
    additionalInfoTextField.hidden = childrenTextField.hidden = true;
}
