/*
 * Declares, through TAMBLIX_DECLARE_EMBEDDED, the byte array and its _size count for each embedded
 * file that other layers read.
 */
#pragma once
// The embedded files other layers use.
#include "resources/embedded.h"

TAMBLIX_DECLARE_EMBEDDED(embedded_skin_db)
TAMBLIX_DECLARE_EMBEDDED(embedded_spinner_glyph_font_ttf)
TAMBLIX_DECLARE_EMBEDDED(embedded_icon_information_png)
TAMBLIX_DECLARE_EMBEDDED(embedded_icon_error_png)
TAMBLIX_DECLARE_EMBEDDED(embedded_icon_warning_png)
TAMBLIX_DECLARE_EMBEDDED(embedded_icon_question_png)
TAMBLIX_DECLARE_EMBEDDED(embedded_program_icon_png)  // assets/icons/tamblix.png
