#pragma once
// The program's own skinned modal message box. Returns 0 for the right-hand button (the only
// button of a one-button box) and 5 for the left-hand one. Callable from the UI thread and from
// workers; one box is shown at a time (a second call waits until the first box has closed).
#include <optional>

#include "kit/kit.h"

int ShowMessageBox(const Text& text, std::optional<int> style = std::nullopt,
                   std::optional<Text> title = std::nullopt,
                   std::optional<Text> button1_text = std::nullopt,
                   std::optional<Text> button2_text = std::nullopt,
                   std::optional<Bytes> button1_image = std::nullopt,
                   std::optional<Bytes> button2_image = std::nullopt,
                   std::optional<KitArgb> text_color = std::nullopt,
                   std::optional<KitArgb> text_color2 = std::nullopt,
                   std::optional<Bytes> back_image = std::nullopt);

void BuildMessageBoxWindow();
int OnMessageBoxButton(Handle window, Handle control, int event, std::int64_t value, std::int64_t,
                       std::int64_t, std::int64_t, std::int64_t);
// Frees the stored parameters (part of the program's clean-up).
void ReleaseMessageBoxParameters();

// The stored parameters of the box being shown (or of the last one) and the result the buttons
// set. Written and read on the UI thread only.
extern Text MessageBoxText;
extern int MessageBoxStyle;
extern Text MessageBoxTitle;
extern Text MessageBoxButton1Text;
extern Text MessageBoxButton2Text;
extern Bytes MessageBoxButton1Image;
extern Bytes MessageBoxButton2Image;
extern KitArgb MessageBoxTextColor;
extern KitArgb MessageBoxTextColor2;
extern Bytes MessageBoxBackImage;
extern KitArgb MessageBoxBackColor;
extern int MessageBoxResult;
