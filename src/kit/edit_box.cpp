/*
 * Implements the single-line edit box. It holds the text twice: as the toolkit WideText value, and
 * as a QString mirror that Sync refreshes. caret and anchor are UTF-16 indices into that mirror,
 * and the span between them is the selection. Keys, presses and input-method events edit through
 * ReplaceSelection, then RestartBlink rescrolls, restarts the caret timer and repaints, and an
 * edit-changed event is emitted last. An input-method composition not yet committed lives in
 * preedit and is drawn inserted at the caret, so the measuring helpers use Display() rather than
 * text.
 */
#include "kit/internal/edit_box.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include "kit/controls.h"
#include "kit/internal/window_impl.h"
#include "platform/stand_in_widths.h"
#include "platform/threads.h"

namespace kit {
namespace {
// kPadding is the inner margin on each side. kBlinkUs is the caret's on and off period in
// microseconds.
constexpr qreal kPadding = 6;
constexpr std::int64_t kBlinkUs = 530'000;

WideText WideOf(const QString& text) { return MakeWideText(FromQString(text)); }
}  // namespace

// caret and anchor are clamped to the new length. For example, text shrinking from 10 to 4 units
// moves a caret at 10 to 4.
void EditBoxControl::Sync() {
  text = ToQString(value);
  caret = std::clamp(caret, 0, static_cast<int>(text.size()));
  anchor = std::clamp(anchor, 0, static_cast<int>(text.size()));
}

// Puts the caret at the end with nothing selected and drops any composition.
void EditBoxControl::TextChanged() {
  // SetText replaces the whole text.
  value = WideOf(text);
  Sync();
  caret = anchor = static_cast<int>(text.size());
  preedit.clear();
  KeepCaretInView();
}

// Skips a whole surrogate pair so the caret never lands between its halves. For "a" followed by an
// emoji (length 3), position 3 steps to 1.
int EditBoxControl::StepLeft(int position) const {
  if (position <= 0) return 0;
  if (position >= 2 && text.at(position - 1).isLowSurrogate() &&
      text.at(position - 2).isHighSurrogate())
    return position - 2;
  return position - 1;
}

int EditBoxControl::StepRight(int position) const {
  const int size = static_cast<int>(text.size());
  if (position >= size) return size;
  if (position + 1 < size && text.at(position).isHighSurrogate() &&
      text.at(position + 1).isLowSurrogate())
    return position + 2;
  return position + 1;
}

// Deletes the selection first, then inserts at the caret. The caret advances by the QString length
// of the converted piece. Returns false when nothing was selected and with is empty.
bool EditBoxControl::ReplaceSelection(const QString& with) {
  bool changed = false;
  if (SelectionLength() > 0) {
    value.Delete(SelectionStart(), SelectionLength());
    caret = anchor = SelectionStart();
    changed = true;
  }
  if (!with.isEmpty()) {
    const WideText piece = WideOf(with);
    value.InsertText(caret, piece);
    caret += static_cast<int>(ToQString(piece).size());
    anchor = caret;
    changed = true;
  }
  Sync();
  return changed;
}

void EditBoxControl::CopySelection() const {
  if (SelectionLength() == 0) return;
  value.Mid(SelectionStart() + 1, SelectionLength()).ToClipboard();
}

QString EditBoxControl::Display() const {
  QString shown = text;
  if (!preedit.isEmpty()) shown.insert(caret, preedit);
  return shown;
}

// Text that fits is aligned by the style format. With box width 100 and text width 40, centre
// gives 30 and right gives 100 - 6 - 40 = 54. Wider text is shifted left by scroll_.
qreal EditBoxControl::TextLeft() const {
  const qreal width = platform::WindowsLikeAdvance(Display(), style.font);
  const qreal inner = rect.width - 2 * kPadding;
  if (width <= inner) {
    const int align = AlignmentOf(style.format);
    if (align & Qt::AlignHCenter) return std::round((rect.width - width) / 2);
    if (align & Qt::AlignRight) return rect.width - kPadding - width;
    return kPadding;
  }
  return kPadding - scroll_;
}

// Measures up to the caret plus the composition length in the shown text, so the caret sits after
// the composition. The rect is 1 pixel wide and vertically centred.
QRectF EditBoxControl::CaretRect() const {
  const QFontMetricsF metrics(style.font);
  const QString shown = Display();
  const qreal x =
      TextLeft() + platform::WindowsLikeAdvance(
                       shown.left(caret + static_cast<int>(preedit.size())), style.font);
  const qreal h = metrics.height();
  return QRectF(std::round(x), std::round((rect.height - h) / 2), 1, h);
}

// Lays out the text, without the composition, on one very wide line using the same widths as
// drawing, so hit tests match what is painted. Empty text gives position 0.
int EditBoxControl::PositionAt(qreal x) const {
  QTextLayout layout(text, style.font);
  layout.setFormats(platform::WindowsLikeWidths(text, style.font));
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    return 0;
  }
  line.setLineWidth(1e6);
  layout.endLayout();
  return std::clamp(line.xToCursor(x - TextLeft()), 0, static_cast<int>(text.size()));
}

// Scrolls as Qt's own line edits do: only as far as the caret needs, and back when the text got
// shorter, so a text wider than the box always fills it to the right edge.
void EditBoxControl::KeepCaretInView() {
  // For example, with an inner width of 88, a text 150 wide and the caret at x 120, scroll_
  // becomes 32. If the text then shrinks to 110 with the caret at its end, 110 - 32 = 78 < 88, so
  // scroll_ becomes 22.
  const QString shown = Display();
  const qreal inner = rect.width - 2 * kPadding;
  const qreal width = platform::WindowsLikeAdvance(shown, style.font);
  if (width <= inner) {
    scroll_ = 0;
    return;
  }
  const qreal caret_x = platform::WindowsLikeAdvance(
      shown.left(caret + static_cast<int>(preedit.size())), style.font);
  if (caret_x - scroll_ > inner) {
    scroll_ = caret_x - inner;
  } else if (caret_x - scroll_ < 0) {
    scroll_ = caret_x;
  } else if (width - scroll_ < inner) {
    scroll_ = width - inner;
  }
}

void EditBoxControl::Paint(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel offset puts the 1-pixel outline on whole pixels. The edge colour depends on
  // focus, then hover.
  const QRectF r(0.5, 0.5, rect.width - 1, rect.height - 1);
  QPainterPath field;
  field.addRoundedRect(r, 4, 4);
  painter.fillPath(field, back);
  painter.setBrush(Qt::NoBrush);
  QColor edge = focused   ? QColor(62, 152, 215, 240)
                : hovered ? QColor(255, 255, 255, 200)
                          : QColor(255, 255, 255, 130);
  painter.setPen(QPen(edge, 1));
  painter.drawPath(field);
  if (focused) {
    painter.setPen(QPen(QColor(62, 152, 215, 80), 1));
    painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), 3, 3);
  }

  KeepCaretInView();  // the box may have been resized or given another font
  const QFontMetricsF metrics(style.font);
  const QString shown = Display();

  painter.save();
  // The clip reaches 2 pixels past the padding on each side.
  painter.setClipRect(QRectF(kPadding - 2, 1, rect.width - 2 * kPadding + 4, rect.height - 2),
                      Qt::IntersectClip);
  const qreal left = TextLeft();
  const qreal h = metrics.height();
  const qreal top = std::round((rect.height - h) / 2);
  // The selection is measured on text, without the composition.
  if (SelectionLength() > 0) {
    const qreal x1 = left + platform::WindowsLikeAdvance(text.left(SelectionStart()), style.font);
    const qreal x2 = left + platform::WindowsLikeAdvance(
                                text.left(SelectionStart() + SelectionLength()), style.font);
    painter.fillRect(QRectF(x1, top, x2 - x1, h),
                     focused ? QColor(62, 152, 215, 150) : QColor(120, 140, 170, 110));
  }
  Style line_style = style;
  // Left and top alignment replace the format's own, because left and top already place the line.
  // The wide rect lets it run past the box, where the clip trims it.
  line_style.format = (style.format & ~0x7E0u) | KitTextFormat::Left | KitTextFormat::Top;
  DrawText(painter, QRectF(left, top, 1e6, h), shown, line_style);
  // The composition is underlined with a dashed line in the text colour.
  if (!preedit.isEmpty()) {
    const qreal x1 = left + platform::WindowsLikeAdvance(text.left(caret), style.font);
    const qreal x2 = x1 + platform::WindowsLikeAdvance(preedit, style.font);
    painter.setPen(QPen(style.color, 1, Qt::DashLine));
    painter.drawLine(QPointF(x1, top + h - 0.5), QPointF(x2, top + h - 0.5));
  }
  if (focused && caret_on_) painter.fillRect(CaretRect(), style.color);
  painter.restore();
}

void EditBoxControl::RestartBlink() {
  KeepCaretInView();
  // The caret shows at once after any change. The timer runs only while the box is focused and
  // shown.
  caret_on_ = focused && Control::Shown();
  if (caret_on_) {
    blink_.Start(kBlinkUs, [this] { Blink(); });
  } else {
    blink_.Stop();
  }
  Invalidate();
}

void EditBoxControl::Blink() {
  // The timer stops by not being restarted. Only the caret rect, grown by 1 pixel, is repainted.
  if (!focused || !Control::Shown()) {
    caret_on_ = false;
    Invalidate();
    return;
  }
  caret_on_ = !caret_on_;
  Invalidate(CaretRect().toAlignedRect().adjusted(-1, -1, 1, 1));
  blink_.Start(kBlinkUs, [this] { Blink(); });
}

void EditBoxControl::FocusChanged() {
  if (!focused) preedit.clear();
  RestartBlink();
}

void EditBoxControl::CommitComposition() {
  if (preedit.isEmpty()) return;
  // self keeps the box alive through input-method calls. alive is rechecked after each call,
  // because they can deliver events whose handlers release it.
  auto self = shared_from_this();
  QInputMethod* input_method = QGuiApplication::inputMethod();
  const bool ours = window && window->surface && window->surface->hasFocus();
  // The input method hands its composition over as a commit, through InputMethod.
  if (ours) input_method->commit();
  if (!alive || preedit.isEmpty()) return;
  // One that cannot (or none: a composition sent by a test) is made to forget it, and the box
  // takes what it showed unless that reset delivered it after all.
  const QString composed = preedit;
  preedit.clear();
  const QString before = text;
  if (ours) input_method->reset();
  if (!alive) return;
  // If the reset changed text, it delivered the composition itself, so composed is not inserted a
  // second time.
  const bool changed = text == before && ReplaceSelection(composed);
  RestartBlink();
  if (changed) Emit(KitEventEditChanged);
}

void EditBoxControl::PressAt(QPointF point) {
  // A press collapses the selection at the hit position.
  caret = anchor = PositionAt(point.x());
  RestartBlink();
}

void EditBoxControl::DragTo(QPointF point) {
  // anchor stays put, so dragging extends the selection.
  const int position = PositionAt(point.x());
  if (position == caret) return;
  caret = position;
  RestartBlink();
}

void EditBoxControl::Key(QKeyEvent* event) {
  // self keeps the box alive, because Emit's handler may release it. move extends the selection
  // when Shift is held.
  auto self = shared_from_this();
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  bool changed = false;
  auto move = [&](int to) {
    caret = to;
    if (!shift) anchor = caret;
  };
  if (event->matches(QKeySequence::SelectAll) || (control && event->key() == Qt::Key_A)) {
    anchor = 0;
    caret = static_cast<int>(text.size());
  } else if (event->matches(QKeySequence::Copy) || (control && event->key() == Qt::Key_C)) {
    CopySelection();
  } else {
    switch (event->key()) {
      case Qt::Key_Left:
        // Without Shift, an existing selection collapses to its start edge instead of stepping.
        move(SelectionLength() > 0 && !shift ? SelectionStart() : StepLeft(caret));
        break;
      case Qt::Key_Right:
        move(SelectionLength() > 0 && !shift ? SelectionStart() + SelectionLength()
                                             : StepRight(caret));
        break;
      case Qt::Key_Home:
        move(0);
        break;
      case Qt::Key_End:
        move(static_cast<int>(text.size()));
        break;
      case Qt::Key_Backspace:
        // With no selection, the neighbouring character is selected and then replaced with
        // nothing. At either end of the text nothing changes.
        if (SelectionLength() == 0) anchor = StepLeft(caret);
        changed = ReplaceSelection(QString());
        break;
      case Qt::Key_Delete:
        if (SelectionLength() == 0) anchor = StepRight(caret);
        changed = ReplaceSelection(QString());
        break;
      default: {
        const QString typed = event->text();
        if (control || (event->modifiers() & Qt::AltModifier) || typed.isEmpty()) break;
        bool printable = true;
        for (QChar c : typed) printable = printable && (c.isPrint() || c.isSurrogate());
        if (!printable) break;
        // Each UTF-16 unit is emitted as a character event before insertion. If a handler leaves
        // the box not Alive, the key is dropped.
        for (QChar c : typed) {
          if (!Emit(KitEventChar, c.unicode())) return;
        }
        changed = ReplaceSelection(typed);
        break;
      }
    }
  }
  RestartBlink();
  if (changed) Emit(KitEventEditChanged);
}

void EditBoxControl::InputMethod(QInputMethodEvent* event) {
  auto self = shared_from_this();
  bool changed = false;
  // A replacement relative to the caret is applied only when nothing is selected, by selecting the
  // clamped range.
  if (event->replacementLength() > 0 && SelectionLength() == 0) {
    const int from =
        std::clamp(caret + event->replacementStart(), 0, static_cast<int>(text.size()));
    anchor = std::clamp(from + event->replacementLength(), 0, static_cast<int>(text.size()));
    caret = from;
  }
  // Any selection is removed even when the commit string is empty.
  if (!event->commitString().isEmpty() || SelectionLength() > 0)
    changed = ReplaceSelection(event->commitString());
  preedit = event->preeditString();
  RestartBlink();
  event->accept();
  if (changed) Emit(KitEventEditChanged);
}

QVariant EditBoxControl::InputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      return CaretRect();
    case Qt::ImFont:
      return style.font;
    case Qt::ImCursorPosition:
      return caret;
    case Qt::ImAnchorPosition:
      return anchor;
    case Qt::ImSurroundingText:
      return text;
    case Qt::ImCurrentSelection:
      return text.mid(SelectionStart(), SelectionLength());
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhNone);
    default:
      return {};
  }
}

}  // namespace kit

int KitEditBox::Create(Handle parent, const KitRect& rect, const WideText& text,
                       const KitOptionalStyle& style, OptArgb, OptArgb, OptArgb, OptArgb back_color,
                       OptBool visible, OptBool disabled) {
  int result = 0;
  platform::RunOnUi([&] {
    auto edit = std::make_shared<kit::EditBoxControl>();
    // Only back_color of the four colour arguments is used. The caret starts at the end of the
    // text. If Attach refuses, it returns 0 and the new box is discarded.
    edit->value = text.Copy();
    edit->text = kit::ToQString(text);
    edit->caret = edit->anchor = static_cast<int>(edit->text.size());
    edit->back = kit::ToQColor(back_color.value_or(0xE6FFFFFF));
    result = kit::Attach(*this, edit, parent, rect, style, visible, disabled);
  });
  return result;
}
