#pragma once
// Making and freeing the program-wide objects: the core's table (core/program_objects.h), the
// message box's stored values, the capture buffers and the fade-button list.

// Makes every program-wide object empty; runs once, before anything else.
void CreateProgramObjects();
// The clean-up: releases and frees every program-wide object; runs only when the program ends
// through ExitProgram.
void ReleaseProgramObjects();
