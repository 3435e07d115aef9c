/*
 * Ties recording to the capture window's lifetime. Creation starts capture and a worker that
 * closes the window after kCaptureAutoCloseMs, and destruction stops capture.
 */
#include "capture/capture_routines.h"
#include "capture/capture_window.h"
#include "core/program_objects.h"
#include "runtime/designer_runtime.h"

void OnCaptureFormCreated() {
  StartVoiceCapture();
  // The thread handle is released at once; nothing joins or stops the worker.
  ReleaseThreadHandle(StartThread(&CaptureAutoCloseThread));
}

void OnCaptureFormDestroyed() { StopVoiceCapture(); }

void CaptureAutoCloseThread() {
  WaitMilliseconds(kCaptureAutoCloseMs);
  // This runs on the worker thread, so the status label is updated and redrawn before the window
  // is closed.
  MainLabels[3].SetText("当前状态：已导入干声波形    解析状态：解析完毕");
  MainLabels[3].Redraw();
  // Whatever capture window is open by now, an earlier opening's or a later one.
  CloseDesignerWindow(FormId::CaptureForm);
}

void RegisterCaptureRoutines() {
  RegisterRoutine("OnCaptureFormCreated", &OnCaptureFormCreated);
  RegisterRoutine("OnCaptureFormDestroyed", &OnCaptureFormDestroyed);
  RegisterRoutine("StartVoiceCapture", &StartVoiceCapture);
  RegisterRoutine("StopVoiceCapture", &StopVoiceCapture);
}
