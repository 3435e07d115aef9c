#pragma once
// The program's entry routine and the one way it ends without its clean-up.

// Builds the program-wide objects, registers their clean-up, sets the fade-button defaults,
// initialises the toolkit, shows the splash window and runs the message loop; exits with 0.
[[noreturn]] void RunProgram();
// RunProgram's steps up to the start window: the program-wide objects, their clean-up, the
// fade-button defaults, the toolkit, the layouts and routines, then StartForm loaded.
void ProgramStartUp();
// Registers every routine the five windows' layouts bind to by name (each subsystem's).
void RegisterProgramRoutines();
