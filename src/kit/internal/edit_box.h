#pragma once
#include "kit/internal/control_impl.h"
#include "text/wide_text.h"

namespace kit {

// A one-line edit box. Every change of its text goes through the WideText operations.
class EditBoxControl : public Control {
 public:
  EditBoxControl() : Control(Kind::Edit) {}
  WideText value;
  int caret = 0;    // insertion point, in UTF-16 code units
  int anchor = 0;   // the other end of the selection
  QString preedit;  // input-method composition shown at the caret
  QColor back;

  void Paint(QPainter& painter) override;
  bool TakesFocus() const override { return true; }
  void FocusChanged() override;
  void CommitComposition() override;
  void ShownChanged() override { FocusChanged(); }
  void Key(QKeyEvent* event) override;
  void InputMethod(QInputMethodEvent* event) override;
  QVariant InputMethodQuery(Qt::InputMethodQuery query) const override;
  Qt::CursorShape Cursor() const override { return Qt::IBeamCursor; }
  void PressAt(QPointF point) override;
  void DragTo(QPointF point) override;
  void TextChanged() override;
  void Reset() override { blink_.Stop(); }

  int SelectionStart() const { return std::min(caret, anchor); }
  int SelectionLength() const { return std::abs(caret - anchor); }
  bool CaretShown() const { return caret_on_; }

 private:
  void Sync();  // text = value
  bool ReplaceSelection(const QString& with);
  void CopySelection() const;
  int PositionAt(qreal x) const;
  qreal TextLeft() const;   // x of the text's start, in local coordinates
  QString Display() const;  // the text with the composition at the caret
  QRectF CaretRect() const;
  int StepLeft(int position) const;  // one character, keeping surrogate pairs together
  int StepRight(int position) const;
  void KeepCaretInView();  // sets scroll_
  void RestartBlink();
  void Blink();
  bool caret_on_ = false;
  qreal scroll_ = 0;
  ClockTimer blink_;
};

}  // namespace kit
