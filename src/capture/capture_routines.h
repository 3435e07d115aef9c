#pragma once
// What the program's start-up needs of the capture window.
void RegisterCaptureRoutines();  // the routines the CaptureForm layout names
void CreateCaptureState();       // the program-wide capture state, zeroed
void ReleaseCaptureState();      // part of the clean-up: the two capture buffers
