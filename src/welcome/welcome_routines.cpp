/*
 * Binds the splash and terms windows' handlers to the names their layouts use, so the designer
 * runtime can find each handler by name. Thread bodies such as FadeInStartThread or
 * SlideInTermsThread are not listed here: the handlers start them themselves.
 */
#include "welcome/welcome_routines.h"

#include "runtime/designer_runtime.h"
#include "welcome/start_form.h"
#include "welcome/terms_form.h"

void RegisterWelcomeRoutines() {
  RegisterRoutine("OnStartFormCreated", &OnStartFormCreated);
  RegisterRoutine("OnStartFormDestroyed", &OnStartFormDestroyed);
  RegisterRoutine("OnStartFormCloseRequest", &OnStartFormCloseRequest);
  RegisterRoutine("OnSpinnerTick", &OnSpinnerTick);
  RegisterRoutine("OnSpinnerPauseTick", &OnSpinnerPauseTick);
  RegisterRoutine("OnInitDotsTick", &OnInitDotsTick);
  RegisterRoutine("OnHandOverTick", &OnHandOverTick);

  RegisterRoutine("OnTermsFormCreated", &OnTermsFormCreated);
  RegisterRoutine("OnTermsFormDestroyed", &OnTermsFormDestroyed);
  RegisterRoutine("OnAgreeBoxChecked", &OnAgreeBoxChecked);
  RegisterRoutine("OnAgreeBoxUnchecked", &OnAgreeBoxUnchecked);
  RegisterRoutine("OnTermsMinimizeClick", &OnTermsMinimizeClick);
  RegisterRoutine("OnTermsCloseClick", &OnTermsCloseClick);
  RegisterRoutine("OnTermsNextClick", &OnTermsNextClick);
  // OnTermsLinkClick takes three ints, unlike the plain handlers above, so it is registered
  // through RegisterLinkRoutine and not RegisterRoutine.
  RegisterLinkRoutine("OnTermsLinkClick", &OnTermsLinkClick);
}
