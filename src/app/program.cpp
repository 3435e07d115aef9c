#include "app/program.h"

#include "app/program_lifetime.h"
#include "app/program_registration.h"
#include "kit/kit.h"
#include "runtime/designer_runtime.h"
#include "welcome/welcome_routines.h"

void SetUpProgram() {
  CreateProgramObjects();
  RegisterExitRoutine(&ReleaseProgramObjects);
  InitFadeButtonSettings();
  // Before any toolkit object is created, which first happens when MainForm is built.
  KitInitialize();
  RegisterProgramLayouts();
  RegisterProgramRoutines();
}

void ProgramStartUp() {
  SetUpProgram();
  LoadStartWindow(FormId::StartForm);
}

void RunProgram() {
  ProgramStartUp();
  RunMessageLoop();
  ExitProgram(0);
}
