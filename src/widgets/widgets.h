#pragma once

// The application's own widgets.
#include "widgets/effects.h"
#include "widgets/qt_divider.h"
#include "widgets/qt_group.h"
#include "widgets/qt_image.h"
#include "widgets/qt_label.h"
#include "widgets/qt_overlay.h"
#include "widgets/qt_select_option.h"
#include "widgets/qt_spinner_dots.h"
#include "widgets/qt_switch.h"
#include "widgets/qt_switch_option.h"
