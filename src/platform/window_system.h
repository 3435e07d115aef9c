#pragma once
// What the window system under Qt can do (Qt side only: kit, runtime, platform).

namespace platform {

// True on Qt's offscreen and minimal platforms (tests, headless runs): no desktop services and
// no window opacity there, and Qt warns on every attempt.
bool HeadlessWindowSystem();

}  // namespace platform
