#pragma once
// What the layouts of the program's five windows are and the routines they name, registered
// with the designer-window runtime.

// The five layouts under their FormId.
void RegisterProgramLayouts();
// Every routine the five windows' layouts bind to by name (each subsystem's).
void RegisterProgramRoutines();
