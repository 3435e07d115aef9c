// Unit and window properties by number. Every access runs on the UI thread.
#include <QWidget>
#include <algorithm>

#include "platform/qt_text.h"
#include "platform/threads.h"
#include "runtime/internal/runtime_internal.h"
#include "runtime/internal/unit_widgets.h"

using namespace runtime::detail;

namespace {

// Reads a window property from the widget itself, except Visible, which reads the stored flag.
// Height returns a negative stored height as it is; otherwise it is the widget's height plus
// FrameExtraHeight for the layout, so a 300-high widget with an extra of 30 reads 330. WindowState
// reads 2 when minimized and 0 otherwise. A window whose widget is gone, or a property a window
// lacks, reads 0.
int ReadForm(const FormInstance& form, Property property) {
  QWidget* widget = form.widget.data();
  if (!widget) return 0;
  switch (property) {
    case Property::Left:
      return widget->x();
    case Property::Top:
      return widget->y();
    case Property::Height:
      return form.height < 0 ? form.height : widget->height() + FrameExtraHeight(*form.layout);
    case Property::Visible:
      return form.visible ? 1 : 0;
    case Property::WindowState:
      return widget->isMinimized() ? 2 : 0;
    default:
      return 0;
  }
}

void WriteForm(FormInstance& form, Property property, int value) {
  QWidget* widget = form.widget.data();
  if (!widget) return;
  switch (property) {
    case Property::Left:
      widget->move(value, widget->y());
      break;
    case Property::Top:
      widget->move(widget->x(), value);
      break;
    case Property::Height:
      form.height = value;
      // The stored height keeps the value as written, while the widget is fixed at that value
      // minus the frame extra, clamped at 0: writing 20 with an extra of 30 fixes the widget at 0
      // high.
      widget->setFixedHeight(std::max(0, value - FrameExtraHeight(*form.layout)));
      break;
    case Property::Visible:
      form.visible = value != 0;
      widget->setVisible(form.visible);
      break;
    case Property::WindowState:
      // Only 2 minimizes; any other value clears the minimized bit and keeps the other state bits.
      if (value == 2) {
        widget->setWindowState(widget->windowState() | Qt::WindowMinimized);
      } else {
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
      }
      break;
    default:
      break;
  }
}

// Unit properties come from the instance's stored fields, not from its widget. Interval reads 0
// for anything but a timer.
int ReadUnit(const UnitInstance& unit, Property property) {
  switch (property) {
    case Property::Left:
      return unit.x;
    case Property::Top:
      return unit.y;
    case Property::Height:
      return unit.height;
    case Property::Visible:
      return unit.visible ? 1 : 0;
    case Property::Interval:
      return unit.layout->kind == runtime::UnitKind::Timer ? unit.interval : 0;
    default:
      return 0;
  }
}

// Geometry writes update the stored field and then fall through to ApplyUnitGeometry, which sets
// x, y, the stored height and the layout's fixed width on the widget. Interval and unknown
// properties return early because they change no geometry.
void WriteUnit(FormInstance& form, UnitInstance& unit, Property property, int value) {
  switch (property) {
    case Property::Left:
      unit.x = value;
      break;
    case Property::Top:
      unit.y = value;
      break;
    case Property::Height:
      unit.height = value;
      break;
    case Property::Visible:
      unit.visible = value != 0;
      break;
    case Property::Interval:
      if (unit.layout->kind == runtime::UnitKind::Timer) SetTimerInterval(form, unit, value);
      return;
    default:
      return;
  }
  ApplyUnitGeometry(unit);
}

}  // namespace

int ReadProperty(UnitRef unit, Property property) {
  // Runs on the UI thread and hands back its result. A null unit name addresses the window itself;
  // an unknown form or unit reads 0.
  return platform::CallOnUi<int>([&] {
    FormInstance* form = FindForm(unit.form);
    if (!form) return 0;
    if (!unit.unit) return ReadForm(*form, property);
    UnitInstance* found = FindUnit(form, unit.unit);
    return found ? ReadUnit(*found, property) : 0;
  });
}

void WriteProperty(UnitRef unit, Property property, int value) {
  // A null unit name writes to the window; writes to an unknown form or unit are dropped.
  platform::RunOnUi([&] {
    FormInstance* form = FindForm(unit.form);
    if (!form) return;
    if (!unit.unit) {
      WriteForm(*form, property, value);
      return;
    }
    if (UnitInstance* found = FindUnit(form, unit.unit)) WriteUnit(*form, *found, property, value);
  });
}

Text ReadTextProperty(UnitRef unit, Property property) {
  return platform::CallOnUi<Text>([&]() -> Text {
    FormInstance* form = FindForm(unit.form);
    if (!form) return {};
    if (!unit.unit) {
      // A window's caption is its window title; a window has no font, so Font and everything else
      // read empty.
      if (property == Property::Caption && form->widget) {
        return platform::FromQString(form->widget->windowTitle());
      }
      return {};
    }
    UnitInstance* found = FindUnit(form, unit.unit);
    if (!found) return {};
    // A timer has no caption, so Caption on a timer reads empty. Font returns the stored face, not
    // the widget's.
    if (property == Property::Caption && found->layout->kind != runtime::UnitKind::Timer) {
      return found->caption;
    }
    if (property == Property::Font) return found->font_face;
    return {};
  });
}

void WriteTextProperty(UnitRef unit, Property property, const Text& value) {
  platform::RunOnUi([&] {
    FormInstance* form = FindForm(unit.form);
    if (!form) return;
    if (!unit.unit) {
      if (property == Property::Caption && form->widget) {
        form->widget->setWindowTitle(platform::ToQString(value));
      }
      return;
    }
    UnitInstance* found = FindUnit(form, unit.unit);
    if (!found) return;
    if (property == Property::Caption && found->layout->kind != runtime::UnitKind::Timer) {
      found->caption = value;
      // The stored value is what later reads return; ApplyUnitCaption then puts it on the label,
      // button or edit box.
      ApplyUnitCaption(*found);
    } else if (property == Property::Font) {
      found->font_face = value;
      // ApplyUnitFont rebuilds the font from this face with the layout's height and weight.
      ApplyUnitFont(*found);
    }
  });
}

Bytes ReadBytesProperty(UnitRef unit, Property property) {
  return platform::CallOnUi<Bytes>([&]() -> Bytes {
    UnitInstance* found = FindUnit(FindForm(unit.form), unit.unit);
    if (!found) return {};
    switch (property) {
      case Property::NormalImage:
        // The images are held in the order normal, hover, pressed.
        return found->images[0];
      case Property::HoverImage:
        return found->images[1];
      case Property::PressedImage:
        return found->images[2];
      default:
        return {};
    }
  });
}
