#pragma once

// The application's own widgets.
#include "effects.h"
#include "qt_divider.h"
#include "qt_group.h"
#include "qt_image.h"
#include "qt_label.h"
#include "qt_overlay.h"
#include "qt_select_option.h"
#include "qt_spinner_dots.h"
#include "qt_switch.h"
#include "qt_switch_option.h"
