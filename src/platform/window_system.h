#pragma once
// What the window system under Qt can do (Qt side only: kit, runtime, platform).

namespace platform {

// True on Qt's offscreen and minimal platforms (tests, headless runs): no desktop services and
// no window opacity there, and Qt warns on every attempt.
bool HeadlessWindowSystem();

// Whether see-through pixels of a window show what lies beneath: only where a compositing
// manager blends windows. Without one (headless, or a plain X11 session) they show black.
bool TranslucentWindowsShown();

}  // namespace platform
