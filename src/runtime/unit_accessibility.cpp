// Designer windows as screen readers see them. Most units are Qt widgets that already answer
// (labels, edit boxes); these add what the pictures and the layout say: a graphic button is a
// push button or one look of a check box, a link is a link, and a window is named by its title
// (or an alert, read with its texts).
#include <QAccessible>
#include <QAccessibleWidget>
#include <string_view>

#include "platform/mouse_click.h"
#include "platform/qt_text.h"
#include "runtime/internal/unit_widgets.h"

namespace runtime::detail {
namespace {

FormInstance* FormInstanceOf(const QWidget* unit) {
  const FormWidget* form_widget = FormOf(unit);
  return form_widget ? FindForm(form_widget->form()) : nullptr;
}

// The caption of another unit of the same form, as it reads now.
QString CaptionOf(const QWidget* unit, const char* name) {
  FormInstance* form = FormInstanceOf(unit);
  UnitInstance* named = form ? FindUnit(form, name) : nullptr;
  return named ? platform::ToQString(named->caption) : QString();
}

// Whether the unticked look of the check box that `layout` is the ticked look of is shown: the
// box then reads unticked, whatever lies beneath.
bool UntickedLookShown(const QWidget* unit, const UnitLayout& layout) {
  FormInstance* form = FormInstanceOf(unit);
  if (!form || !layout.spoken_by) return false;
  for (const auto& [name, other] : form->units) {
    const auto* widget = qobject_cast<const QWidget*>(other.object.data());
    if (widget && other.layout->spoken_as == SpokenAs::UntickedBox && other.layout->spoken_by &&
        std::string_view(other.layout->spoken_by) == layout.spoken_by && widget->isVisible())
      return true;
  }
  return false;
}

// A unit answered by a click: a graphic button or a link.
// (QAccessibleWidget is its own action interface.)
class ClickableUnitAccessible : public QAccessibleWidget {
 public:
  ClickableUnitAccessible(QWidget* widget, QAccessible::Role role)
      : QAccessibleWidget(widget, role) {}

  QStringList actionNames() const override {
    if (!widget()->isEnabled()) return {};
    QStringList names{pressAction()};
    if (role() == QAccessible::CheckBox) names << toggleAction();
    return names;
  }
  // A unit cut away by its parent (a panel folded to no height) cannot be clicked either.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (widget()->visibleRegion().isEmpty()) state.invisible = true;
    return state;
  }
  void doAction(const QString& name) override {
    if (!actionNames().contains(name) || state().invisible) return;
    platform::PostClick(widget(), widget()->rect().center());
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

class GraphicButtonAccessible : public ClickableUnitAccessible {
 public:
  explicit GraphicButtonAccessible(GraphicButtonUnit* button)
      : ClickableUnitAccessible(button, button->layout().spoken_as == SpokenAs::Default
                                            ? QAccessible::Button
                                            : QAccessible::CheckBox) {}

  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      const UnitLayout& layout = Layout();
      if (layout.spoken_by) return CaptionOf(widget(), layout.spoken_by);
      if (layout.spoken_name) return QString::fromUtf8(layout.spoken_name);
    }
    return ClickableUnitAccessible::text(which);
  }
  QAccessible::State state() const override {
    QAccessible::State state = ClickableUnitAccessible::state();
    if (role() == QAccessible::CheckBox) {
      state.checkable = true;
      state.checked = Layout().spoken_as == SpokenAs::TickedBox;
      if (state.checked && UntickedLookShown(widget(), Layout())) state.invisible = true;
    }
    return state;
  }

 private:
  const UnitLayout& Layout() const { return static_cast<GraphicButtonUnit*>(widget())->layout(); }
};

class LinkAccessible : public ClickableUnitAccessible {
 public:
  explicit LinkAccessible(LinkUnit* link) : ClickableUnitAccessible(link, QAccessible::Link) {}

  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Name && widget()->accessibleName().isEmpty())
      return static_cast<QLabel*>(widget())->text();
    return ClickableUnitAccessible::text(which);
  }
  QAccessible::State state() const override {
    QAccessible::State state = ClickableUnitAccessible::state();
    state.linked = true;
    return state;
  }
};

class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(FormWidget* form)
      : QAccessibleWidget(form, IsAlert(form) ? QAccessible::AlertMessage : QAccessible::Window) {}

  // Its title; a window without one is named by the title a toolkit window draws on it.
  QString text(QAccessible::Text which) const override {
    QString own = QAccessibleWidget::text(which);
    if (which == QAccessible::Name && own.isEmpty()) return DrawnTitle();
    if (which == QAccessible::Description && own.isEmpty() && role() == QAccessible::AlertMessage)
      return Texts(this).join(QLatin1Char('\n'));
    return own;
  }

 private:
  static bool IsAlert(const FormWidget* form) {
    const FormLayout* layout = LayoutOf(form->form());
    return layout && layout->alert;
  }
  QString DrawnTitle() const {
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface* child = this->child(i);
      if (child && child->role() == QAccessible::Client && !child->state().invisible) {
        const QString name = child->text(QAccessible::Name);
        if (!name.isEmpty()) return name;
      }
    }
    return {};
  }
  // The texts shown inside, in order.
  static QStringList Texts(const QAccessibleInterface* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i) {
      QAccessibleInterface* child = node->child(i);
      if (!child || child->state().invisible) continue;
      if (child->role() == QAccessible::StaticText) {
        const QString name = child->text(QAccessible::Name);
        if (!name.trimmed().isEmpty()) texts << name;
      }
      texts << Texts(child);
    }
    return texts;
  }
};

// A frame drawn by an edit box: a plain panel, neither text nor focusable.
class FrameAccessible : public QAccessibleWidget {
 public:
  explicit FrameAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Grouping) {}
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = false;
    return state;
  }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* form = dynamic_cast<FormWidget*>(object)) return new FormAccessible(form);
  if (auto* button = dynamic_cast<GraphicButtonUnit*>(object))
    return new GraphicButtonAccessible(button);
  if (auto* link = dynamic_cast<LinkUnit*>(object)) return new LinkAccessible(link);
  if (auto* edit = dynamic_cast<EditBoxUnit*>(object);
      edit && edit->layout().spoken_as == SpokenAs::Frame)
    return new FrameAccessible(edit);
  return nullptr;
}

}  // namespace

// Qt installs a factory once however often it is asked to.
void InstallUnitAccessibility() { QAccessible::installFactory(&Factory); }

}  // namespace runtime::detail
