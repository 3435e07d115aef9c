/*
 * Registers each designer window's layout under its FormId; each layout is a function-local
 * static, so the registered pointers stay valid.
 */
#include "resources/program_layouts.h"

#include "runtime/designer_runtime.h"

void RegisterProgramLayouts() {
  RegisterFormLayout(FormId::StartForm, &StartFormLayout());
  RegisterFormLayout(FormId::TermsForm, &TermsFormLayout());
  RegisterFormLayout(FormId::MainForm, &MainFormLayout());
  RegisterFormLayout(FormId::CaptureForm, &CaptureFormLayout());
  RegisterFormLayout(FormId::MessageBoxForm, &MessageBoxFormLayout());
}
