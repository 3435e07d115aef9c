#pragma once
// The splash window's routines (bound by name in its layout).
#include "platform/basic_types.h"

extern Handle EmbeddedFontHandle;   // the spinner glyph font, added while the window lives
extern int SpinnerGlyphCode;        // the code point shown at the next spinner tick
extern int InitDotsPhase;           // dots shown at the last dots tick

void OnStartFormCreated();
void WriteMarkerThread();
void FadeInStartThread();
void FadeOutStartThread();
void OnSpinnerTick();
void OnSpinnerPauseTick();
void OnInitDotsTick();
void OnHandOverTick();
void OnStartFormDestroyed();
void OnStartFormCloseRequest();
