#pragma once
// The user interface model in one include: layout, labels, images, buttons, masks.
#include "platform/shown_counter.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_mask.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
