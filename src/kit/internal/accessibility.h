#pragma once
// Toolkit controls as seen by screen readers: each window surface exposes its controls as
// accessible children. UI thread only.
#include "kit/internal/inside.h"

namespace kit {

class Control;

// Makes window surfaces answer with their controls; idempotent.
void InstallAccessibility();
// Drops the accessible objects of a control that goes away.
void ForgetAccessible(const Control& control);

enum class AccessibleChange { Focus, Checked };
// Tells an active screen reader about a change it cannot see in the drawing.
void NotifyAccessible(Control& control, AccessibleChange change);

}  // namespace kit
