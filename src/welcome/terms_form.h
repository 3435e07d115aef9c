#pragma once
// The terms window's routines (bound by name in its layout).

void OnTermsFormCreated();
void SlideInTermsThread();
void OnAgreeBoxChecked();
void OpenNextPanelThread();
void OnAgreeBoxUnchecked();
void CloseNextPanelThread();
void OnTermsNextClick();
void OnTermsMinimizeClick();
void OnTermsCloseClick();
void FadeOutTermsThread();
void OnTermsLinkClick(int, int, int);
void OnTermsFormDestroyed();
