#pragma once
// What the program's start-up needs of the splash and terms windows and the fade buttons.
void RegisterWelcomeRoutines();   // the routines the StartForm and TermsForm layouts name
void InitFadeButtonSettings();    // FadeStepInterval 10, FadeOnPress 1
void CreateFadeButtonList();      // FadeButtons made empty
void ReleaseFadeButtonList();     // part of the clean-up
