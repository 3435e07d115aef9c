/*
 * Runs the whole start-up in one routine, in a fixed order, then runs the message loop.
 */
#include "core/program.h"

#include "capture/capture_routines.h"
#include "core/message_box.h"
#include "core/program_objects.h"
#include "kit/kit.h"
#include "main_window/main_window_routines.h"
#include "resources/program_layouts.h"
#include "runtime/designer_runtime.h"
#include "welcome/welcome_routines.h"

void ProgramStartUp() {
  CreateProgramObjects();
  // Registered straight after creation, so that whichever later ExitProgram ends the program frees
  // the objects.
  RegisterExitRoutine(&ReleaseProgramObjects);
  InitFadeButtonSettings();
  // Before any toolkit object is created, which first happens when MainForm is built.
  KitInitialize();
  // The layouts and routines must be registered before LoadStartWindow, which finds them by FormId
  // and by name.
  RegisterProgramLayouts();
  RegisterProgramRoutines();
  LoadStartWindow(FormId::StartForm);
}

void RunProgram() {
  ProgramStartUp();
  RunMessageLoop();
  // Reached only after the message loop returns.
  ExitProgram(0);
}

void RegisterProgramRoutines() {
  RegisterWelcomeRoutines();
  RegisterMainWindowRoutines();
  RegisterCaptureRoutines();
  RegisterRoutine("BuildMessageBoxWindow", &BuildMessageBoxWindow);
}
