#pragma once
// What the program's start-up needs of the main window.
void RegisterMainWindowRoutines();  // the routines the MainForm layout names
