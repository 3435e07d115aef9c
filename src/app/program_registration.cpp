/*
 * Registers the five window layouts under their FormId and every routine those layouts name,
 * before the start window loads and looks them up.
 */
#include "app/program_registration.h"

#include "capture/capture_routines.h"
#include "core/message_box.h"
#include "main_window/main_window_routines.h"
#include "resources/program_layouts.h"
#include "runtime/designer_runtime.h"
#include "welcome/welcome_routines.h"

void RegisterProgramLayouts() {
  RegisterFormLayout(FormId::StartForm, &StartFormLayout());
  RegisterFormLayout(FormId::TermsForm, &TermsFormLayout());
  RegisterFormLayout(FormId::MainForm, &MainFormLayout());
  RegisterFormLayout(FormId::CaptureForm, &CaptureFormLayout());
  RegisterFormLayout(FormId::MessageBoxForm, &MessageBoxFormLayout());
}

void RegisterProgramRoutines() {
  RegisterWelcomeRoutines();
  RegisterMainWindowRoutines();
  RegisterCaptureRoutines();
  // Registered by this name, the one the message box layout uses to bind to it.
  RegisterRoutine("BuildMessageBoxWindow", &BuildMessageBoxWindow);
}
