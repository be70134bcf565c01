/*
 * Gives the abstract controller class its out-of-line virtual destructor.
 */
#include "platform/Widgets/WindowController.h"

WindowController::~WindowController() = default;
