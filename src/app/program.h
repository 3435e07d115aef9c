#pragma once
// The program's entry routine and its start-up.

// Builds the program-wide objects, registers their clean-up, sets the fade-button defaults,
// initialises the toolkit, shows the splash window and runs the message loop; exits with 0.
[[noreturn]] void RunProgram();
// RunProgram's steps up to the start window: SetUpProgram, then StartForm loaded.
void ProgramStartUp();
// RunProgram's steps before any window: the program-wide objects, their clean-up, the
// fade-button defaults, the toolkit, then the layouts and routines registered.
void SetUpProgram();
