#pragma once
// The designer-window runtime: windows built from layout data, their units read and written by
// property number, events bound to named routines, and the program services the windows use.
// Every operation may be called from any thread unless stated; calls on windows and units are
// carried out on the UI thread (platform::RunOnUi). A call on a window or unit that is not
// loaded does nothing and returns 0 / empty.
#include <cstdint>
#include <optional>

#include "platform/basic_types.h"
#include "resources/form_layout.h"

// ---- windows and units ----
enum class FormId : int { StartForm = 1, TermsForm, MainForm, CaptureForm, MessageBoxForm };

// A designer unit of a window by its designer name; unit == nullptr is the window itself.
struct UnitRef {
  FormId form;
  const char* unit = nullptr;
};

enum class Property : int {
  Left = 0,
  Top = 1,
  Height = 3,
  Visible = 5,
  Caption = 8,   // label/button/link caption; a window's title
  Interval = 8,  // timer interval in ms; writing restarts its period, 0 stops it
  NormalImage = 10,
  HoverImage = 11,
  PressedImage = 12,
  Font = 15,     // as text: the face name element
  WindowState = 18,  // 0 normal, 2 minimised
};

// The layout of each form; the program's five are registered by RegisterProgramLayouts
// (app). Tests may register forms of their own under other ids.
void RegisterFormLayout(FormId form, const runtime::FormLayout* layout);

// Event bindings of layouts name routines; the subsystems register them by name.
using Routine = void (*)();
using LinkRoutine = void (*)(int, int, int);
void RegisterRoutine(const char* name, Routine routine);
void RegisterLinkRoutine(const char* name, LinkRoutine routine);

// Loads and shows a window (unless hidden at design); its created event runs during the load.
// Modal: returns when the window has closed, running a nested event loop (on a worker: the
// worker is blocked meanwhile). Loading a window that is already loaded does nothing.
void LoadDesignerWindow(FormId form, bool modal = false);
void LoadStartWindow(FormId form);
// Closes a loaded window: its destroyed event runs, then it is gone. Closing a window that is
// not loaded does nothing.
void CloseDesignerWindow(FormId form);
// Asks the window with this handle to close (as a close message would); a dead handle: nothing.
void RequestWindowClose(Handle window);
bool IsDesignerWindowLoaded(FormId form);

Handle DesignerWindowHandle(FormId form);
Handle DesignerWindowHandle(UnitRef unit);

int ReadProperty(UnitRef unit, Property property);                 // numeric properties
void WriteProperty(UnitRef unit, Property property, int value);
Text ReadTextProperty(UnitRef unit, Property property);            // Caption, Font
void WriteTextProperty(UnitRef unit, Property property, const Text& value);
Bytes ReadBytesProperty(UnitRef unit, Property property);          // images 10–12 (file bytes)

// Opens the common dialog unit (open or save by its design); returns when the user closed it.
// The chosen path, or empty when cancelled.
Text OpenCommonDialog(UnitRef dialog);

// Window opacity, 0 invisible to 255 opaque (window handle of a designer window).
void SetWindowTransparency(Handle window, int alpha);

// ---- the program's run ----
void RunMessageLoop();  // returns when no designer window remains loaded
void RegisterExitRoutine(Routine routine);
// Runs the registered clean-up and ends the process with `code`. On a worker the clean-up is
// handed to the UI thread and the worker blocks until the process ends.
[[noreturn]] void ExitProgram(int code);
void ProcessPendingEvents();

// ---- threads and time ----
Handle StartThread(Routine routine);
Handle StartThread(void (*routine)(int), int argument);
void ReleaseThreadHandle(Handle thread);
// Starts a routine on a worker thread whose handle nobody keeps.
void StartDetachedThread(Routine routine);
// UI thread: nested loop on the program clock that keeps painting and timers going and
// ignores user input. Worker: sleeps on the program clock.
void WaitMilliseconds(int ms);
void WaitMicroseconds(std::int64_t us);

// ---- files and places (paths in the program's form "\image\bkg1.jpg" are accepted:
// backslashes become '/') ----
Text ProgramFolder();                       // no trailing separator
Text SpecialFolderPath();                   // per-user data folder, ends with '/'
Bytes ReadFileBytes(const Text& path);      // no bytes for a missing file
bool WriteFileBytes(const Text& path, const Bytes& bytes);  // replaces an existing file
int FileExists(const Text& path);           // 1 for a file, 0 otherwise (a folder too)
bool RemoveFile(const Text& path);
// Starts a program file directly (no shell); show mode has no effect here (0 = default).
bool RunFile(const Text& file, const Text& verb = {}, const Text& parameters = {},
             const Text& working_folder = {}, int show_mode = 0);
bool OpenWebAddress(const Text& address);

// ---- messages, random numbers, conversions ----
void ShowPlainMessageBox(const Text& text, int flags, const Text& title);
void SeedRandom(std::optional<std::uint32_t> seed = std::nullopt);
int RandomInRange(int low, int high);       // both included
double TextToNumber(const Text& text);
Text ToText(double number);                 // integers without fraction: "2", "100"
Bytes ToByteSet(std::int32_t value);        // the 4 little-endian bytes
std::size_t ByteSetLength(const Bytes& bytes);
Bytes ZeroBytes(std::size_t count);
