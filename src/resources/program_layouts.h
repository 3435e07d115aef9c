#pragma once
// The layouts of the program's five designer windows.
#include "resources/form_layout.h"

const runtime::FormLayout& StartFormLayout();       // start_form_layout.cpp
const runtime::FormLayout& TermsFormLayout();       // terms_form_layout.cpp
const runtime::FormLayout& MainFormLayout();        // main_form_layout.cpp
const runtime::FormLayout& CaptureFormLayout();     // capture_form_layout.cpp
const runtime::FormLayout& MessageBoxFormLayout();  // message_box_form_layout.cpp
