/*
 * Deletes the pane's view with it and makes the class creatable by name.
 */
#include "app/Application/BRPreferencePane.h"

#include "platform/ClassRegistry.h"

#include <QWidget>

KW_REGISTER_CLASS(BRPreferencePane, BRPreferencePane)

BRPreferencePane::BRPreferencePane() = default;

BRPreferencePane::~BRPreferencePane()
{
    delete m_contentView;
}
