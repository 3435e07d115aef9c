// Screen readers see one widget per toolkit window; the controls inside it are drawn, not
// widgets. The surface's accessible interface therefore lists its title-bar buttons and every
// control (and the pages of a tab control and the items of a popup menu) as virtual children of
// its own.
#include "kit/internal/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <map>

#include "kit/internal/combo_box.h"
#include "kit/internal/edit_box.h"
#include "kit/internal/popup_menu.h"
#include "kit/internal/progress_bar.h"
#include "kit/internal/tab_control.h"
#include "kit/internal/toggle_switch.h"
#include "kit/internal/check_box.h"
#include "kit/internal/window_impl.h"
#include "platform/mouse_click.h"

namespace kit {
namespace {

// A virtual child: a control (sub 0), a page of a tab control or an item of a popup menu
// (sub 1...).
struct Node {
  // Held strongly so that a node list keeps its controls alive while it is walked; the interface
  // built from a node keeps only a weak reference.
  std::shared_ptr<Control> control;
  // 0 stands for the control itself; 1 to n pick a tab page or menu item by 1-based position,
  // which NodeAccessible::Sub turns into a vector index.
  int sub = 0;
};

// One interface per node, kept in Qt's accessibility cache by id.
std::map<std::pair<const Control*, int>, QAccessible::Id>& Ids() {
  // Keyed by control address and sub. Ids are kept rather than pointers because Qt owns the
  // registered interfaces, and a deleted one comes back as null from accessibleInterface. The map
  // is allocated once and never freed, so it stays usable during static destruction.
  static auto* const ids = new std::map<std::pair<const Control*, int>, QAccessible::Id>;
  return *ids;
}

// Declared ahead because ChildAt needs it before NodeAccessible, the type it creates, is defined.
QAccessibleInterface* InterfaceOf(const Node& node);

// Counts the sub-nodes a control exposes: pages of a tab control, items of a popup menu, and none
// for any other kind. The casts rely on kind matching the control's real type.
int SubCount(const Control& control) {
  if (control.kind == Kind::Tab) return static_cast<int>(static_cast<const TabControl&>(control).pages.size());
  if (control.kind == Kind::Menu)
    return static_cast<int>(static_cast<const PopupMenuControl&>(control).items.size());
  return 0;
}

// Children of the window (tab nullptr), of a tab control's page, or of a tab or menu itself.
std::vector<Node> ChildrenOf(const Window& window, const Control* owner, int sub) {
  std::vector<Node> nodes;
  // A tab control or menu asked for its own children gets one node per page or item, all sharing
  // the owner: a tab control with 3 pages yields (tab,1), (tab,2), (tab,3). Any other control has
  // a SubCount of 0 and gets an empty list.
  if (owner && sub == 0) {
    for (int i = 1; i <= SubCount(*owner); ++i)
      nodes.push_back({std::const_pointer_cast<Control>(owner->shared_from_this()), i});
    return nodes;
  }
  // A menu item (sub above 0 on an owner that is not a tab control) has no children; only a tab
  // page holds controls.
  if (owner && owner->kind != Kind::Tab) return nodes;
  for (const auto& control : window.controls) {
    if (!control->alive) continue;
    // Page 0 marks a control placed directly on the window rather than on a tab page.
    const bool on_window = control->page == 0;
    // A page's children are the live controls whose tab resolves to this owner and whose page
    // equals sub. The list keeps the order of window.controls, which ChildAt relies on to find the
    // topmost control.
    if (owner ? (!on_window && control->tab.lock().get() == owner && control->page == sub)
              : on_window) {
      nodes.push_back({control, 0});
    }
  }
  return nodes;
}

// A caption as read aloud: a leading line break (text drawn on the second line) dropped, line
// breaks as plain new lines.
QString Spoken(QString text) {
  // CRLF pairs become single newlines first, so leading and inner breaks are handled alike:
  // "\r\nOK" becomes "\nOK" and then "OK".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  while (text.startsWith(QLatin1Char('\n')) || text.startsWith(QLatin1Char('\r'))) text.remove(0, 1);
  return text;
}

// A switch has no caption of its own; it is read by the label that stands just left of it on the
// same row and page, as a screen reader's user sees the two side by side.
QString NameBeside(const Control& control) {
  constexpr int kGap = 8;  // at most this far apart
  const QRect own = control.WindowRect();
  const Control* best = nullptr;
  // Starts one past the gap, so only distances 0 to 8 qualify; because the comparison is strict,
  // the first of two equally near labels is kept.
  int best_distance = kGap + 1;
  for (const auto& other : control.window->controls) {
    if (!other->alive || other->kind != Kind::Label || other->text.isEmpty()) continue;
    // Label and switch must share page and tab; for window-level controls both tab references lock
    // to null and so match.
    if (other->page != control.page || other->tab.lock() != control.tab.lock()) continue;
    const QRect label = other->WindowRect();
    // QRect::right() is the last pixel column, so adding 1 measures the blank space between the
    // two: a label at x 10 with width 50 ends at 59, and a switch at x 64 is 4 away. A negative
    // distance means the label does not lie to the left.
    const int distance = own.left() - (label.right() + 1);
    // True when the two rectangles overlap vertically by at least one row.
    const bool same_row = label.top() <= own.bottom() && own.top() <= label.bottom();
    if (same_row && distance >= 0 && distance < best_distance) {
      best = other.get();
      best_distance = distance;
    }
  }
  return best ? Spoken(best->text) : QString();
}

// x and y are screen coordinates, the same space that rect() reports in.
QAccessibleInterface* ChildAt(const std::vector<Node>& nodes, int x, int y) {
  // Later controls lie on top.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    QAccessibleInterface* child = InterfaceOf(*it);
    // Hidden children, such as controls on an unselected page, are passed over even when their
    // rectangle contains the point.
    if (child && !child->state().invisible && child->rect().contains(x, y)) return child;
  }
  return nullptr;
}

// Declared ahead so NodeAccessible can call them; their bodies follow the class.
int IndexIn(const std::vector<Node>& nodes, const QAccessibleInterface* child);
QAccessibleInterface* ChildOf(const std::vector<Node>& nodes, int index);

// One accessible node per (control, sub), registered with Qt by InterfaceOf and answering both the
// generic and the action interface. It has no QObject, so each call reads the control afresh
// through a weak reference.
class NodeAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit NodeAccessible(const Node& node) : control_(node.control), sub_(node.sub) {}

  // InterfaceOf uses this to tell a cached interface for a removed control apart from a new
  // control allocated at the same address.
  bool Is(const Node& node) const { return control_.lock() == node.control && sub_ == node.sub; }

  // A node stops being valid when its control or window dies, or when its page or item number runs
  // past the current count; sub 0 always passes that last check.
  bool isValid() const override {
    auto control = control_.lock();
    return control && control->alive && control->window && control->window->alive &&
           sub_ <= SubCount(*control);
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    auto control = control_.lock();
    if (!control || !control->window || !control->window->surface) return nullptr;
    return control->window->surface->window()->windowHandle();
  }

  // Items and pages answer with their tab or menu node, a control on a page with that page's node,
  // and anything else with the surface interface that Qt builds through Factory. A page control
  // whose tab control is gone falls back to the surface.
  QAccessibleInterface* parent() const override {
    auto control = control_.lock();
    if (!control || !control->window) return nullptr;
    if (sub_ > 0) return InterfaceOf({control, 0});
    if (control->page != 0) {
      if (auto tab = control->tab.lock()) return InterfaceOf({tab, control->page});
    }
    return QAccessible::queryAccessibleInterface(control->window->surface.data());
  }
  // Children are rebuilt from live state on every call, so indices shift as controls are added,
  // removed or moved between pages.
  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int index) const override { return ChildOf(Children(), index); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return IndexIn(Children(), child);
  }
  QAccessibleInterface* childAt(int x, int y) const override { return ChildAt(Children(), x, y); }

  QString text(QAccessible::Text which) const override {
    auto control = control_.lock();
    if (!control) return {};
    // Page and item names come from their title or text. An edit box has no name because its
    // content is reported as its Value. A switch without a caption borrows the nearest label to
    // its left.
    if (which == QAccessible::Name) {
      if (control->kind == Kind::Tab && sub_ > 0)
        return Spoken(static_cast<TabControl&>(*control).pages[Sub()].title);
      if (control->kind == Kind::Menu && sub_ > 0)
        return Spoken(static_cast<PopupMenuControl&>(*control).items[Sub()].text);
      if (control->kind == Kind::Edit) return {};
      if (control->kind == Kind::Switch && control->text.isEmpty() && control->window)
        return NameBeside(*control);
      return Spoken(control->text);
    }
    if (which == QAccessible::Value) {
      // Values are returned as stored, without Spoken's cleanup; a progress bar reports its
      // position as a decimal number.
      if (control->kind == Kind::Edit || control->kind == Kind::Combo) return control->text;
      if (control->kind == Kind::Progress) {
        const auto& bar = static_cast<ProgressBarControl&>(*control);
        return QString::number(bar.position);
      }
    }
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}

  // Rectangles are in screen coordinates. A menu lives in its own popup widget and reports an
  // empty rectangle while that popup is hidden.
  QRect rect() const override {
    auto control = control_.lock();
    if (!control || !control->window || !control->window->surface) return {};
    Surface* surface = control->window->surface;
    if (control->kind == Kind::Menu) {
      auto& menu = static_cast<PopupMenuControl&>(*control);
      if (!menu.popup || !menu.popup->isVisible()) return {};
      if (sub_ == 0) return QRect(menu.popup->mapToGlobal(QPoint(0, 0)), menu.popup->size());
      const auto item = menu.popup->ItemRect(sub_);
      return item ? QRect(menu.popup->mapToGlobal(item->topLeft()), item->size()) : QRect();
    }
    // A page reports the tab control's page area and a control its own rectangle, both mapped from
    // surface to screen coordinates.
    const QRect local = sub_ > 0 ? control->PageArea() : control->WindowRect();
    return QRect(surface->mapToGlobal(local.topLeft()), local.size());
  }

  QAccessible::Role role() const override {
    auto control = control_.lock();
    if (!control) return QAccessible::NoRole;
    switch (control->kind) {
      case Kind::ImageButton:
      case Kind::Button:
        return QAccessible::Button;
      case Kind::Switch:
        // An on/off toggle. The desktop's accessibility bus knows no toggle among the roles Qt
        // hands it, and a checkable button reaches it as a plain push button; a check box is
        // the two-state role that screen readers read with its state.
        return QAccessible::CheckBox;
      case Kind::Tab:
        return sub_ > 0 ? QAccessible::PageTab : QAccessible::PageTabList;
      case Kind::Label:
        return QAccessible::StaticText;
      case Kind::Edit:
        return QAccessible::EditableText;
      case Kind::CheckBox:
        return QAccessible::CheckBox;
      case Kind::Combo:
        return QAccessible::ComboBox;
      // A menu item of kind 1 is reported as a separator, and every other item as a menu item.
      case Kind::Menu: {
        if (sub_ == 0) return QAccessible::PopupMenu;
        const auto& item = static_cast<PopupMenuControl&>(*control).items[Sub()];
        return item.kind == 1 ? QAccessible::Separator : QAccessible::MenuItem;
      }
      case Kind::Grid:
        return QAccessible::Table;
      case Kind::Gif:
        return QAccessible::Animation;
      case Kind::Progress:
        return QAccessible::ProgressBar;
      case Kind::ImageBox:
        return QAccessible::Graphic;
    }
    return QAccessible::NoRole;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    auto control = control_.lock();
    // A dead control is reported only as invisible, with no other flags set.
    if (!control || !control->alive) {
      state.invisible = true;
      return state;
    }
    state.disabled = !control->enabled;
    if (control->kind == Kind::Menu) {
      auto& menu = static_cast<PopupMenuControl&>(*control);
      // A menu and its items are visible exactly while the popup is shown; an item is hot while
      // the popup's hover number equals its own.
      state.invisible = !menu.popup || !menu.popup->isVisible();
      if (sub_ > 0) state.hotTracked = !state.invisible && menu.popup->hover == sub_;
      return state;
    }
    // A page is visible only when the tab control is shown and this page is its selected one;
    // every page is selectable.
    if (sub_ > 0) {  // a page
      const int selected = control->SelectedPage();
      state.invisible = !control->Shown() || selected != sub_;
      state.selectable = true;
      state.selected = selected == sub_;
      return state;
    }
    state.invisible = !control->Shown();
    state.focusable = control->TakesFocus();
    // Focus is compared against the window's weak focus reference, so a destroyed focus target
    // reads as unfocused.
    state.focused = control->window->input.focus.lock() == control;
    state.hotTracked = control->hovered;
    // Pressed only while the pointer is still over the control, the same rule the controls follow
    // when drawing a held-down face.
    state.pressed = control->pressed && control->hovered;
    if (control->kind == Kind::CheckBox) {
      state.checkable = true;
      state.checked = static_cast<CheckBoxControl&>(*control).checked;
    } else if (control->kind == Kind::Switch) {
      state.checkable = true;
      state.checked = static_cast<SwitchControl&>(*control).on;
    } else if (control->kind == Kind::Edit) {
      state.editable = true;
    } else if (control->kind == Kind::Combo) {
      state.hasPopup = true;
    }
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // Every pressable node offers press; check boxes and switches add toggle, and combo boxes add
  // show-menu. A node that cannot be pressed offers no actions.
  QStringList actionNames() const override {
    auto control = control_.lock();
    if (!control || !Pressable(*control)) return {};
    QStringList names{pressAction()};
    if (control->kind == Kind::CheckBox || control->kind == Kind::Switch)
      names << toggleAction();
    if (control->kind == Kind::Combo) names << showMenuAction();
    return names;
  }
  void doAction(const QString& name) override {
    auto control = control_.lock();
    // Any listed action, toggle and show-menu included, is carried out as the same synthetic
    // click.
    if (!control || !control->alive || !actionNames().contains(name)) return;
    if (control->kind == Kind::Menu) {
      auto& menu = static_cast<PopupMenuControl&>(*control);
      if (!menu.popup || !menu.popup->isVisible()) return;
      // A menu item is clicked at the centre of its row inside the popup widget; with the popup
      // hidden or no row found, the request is ignored.
      if (const auto item = menu.popup->ItemRect(sub_))
        platform::PostClick(menu.popup, item->center());
      return;
    }
    Window* window = control->window;
    // Hidden controls and windows without a surface ignore the action.
    if (!control->Shown() || !window || !window->surface) return;
    // The visible part's centre: a control on a page may be cut by the page.
    platform::PostClick(window->surface, control->ClipRect().center());
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // Converts the 1-based sub_ to a vector index; it only has meaning when sub_ is above 0.
  std::size_t Sub() const { return static_cast<std::size_t>(sub_ - 1); }

  // Buttons, switches, check boxes and combo boxes can be pressed only as whole controls; menu
  // items can be pressed unless they are separators.
  bool Pressable(const Control& control) const {
    switch (control.kind) {
      case Kind::ImageButton:
      case Kind::Button:
      case Kind::Switch:
      case Kind::CheckBox:
      case Kind::Combo:
        return sub_ == 0;
      case Kind::Menu:
        return sub_ > 0 && static_cast<const PopupMenuControl&>(control).items[Sub()].kind != 1;
      default: {
        // Anything else that answers clicks (a caption used as a link).
        auto slot = control.slot.lock();
        return sub_ == 0 && control.Visual() && slot && slot->handler;
      }
    }
  }

  std::vector<Node> Children() const {
    auto control = control_.lock();
    if (!control || !control->window || !isValid()) return {};
    return ChildrenOf(*control->window, control.get(), sub_);
  }

  // Weak so that interfaces held in Qt's cache do not keep removed controls alive.
  std::weak_ptr<Control> control_;
  int sub_;
};

// Matches by looking up each node's cached interface id; a node whose interface was never
// registered cannot match, and a child that is not found gives -1.
int IndexIn(const std::vector<Node>& nodes, const QAccessibleInterface* child) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    auto it = Ids().find({nodes[i].control.get(), nodes[i].sub});
    if (it != Ids().end() && QAccessible::accessibleInterface(it->second) == child)
      return static_cast<int>(i);
  }
  return -1;
}

QAccessibleInterface* ChildOf(const std::vector<Node>& nodes, int index) {
  // Out-of-range indices, negative ones included, give null; SurfaceAccessible relies on that
  // after subtracting its title-button count.
  if (index < 0 || index >= static_cast<int>(nodes.size())) return nullptr;
  return InterfaceOf(nodes[static_cast<std::size_t>(index)]);
}

// Returns the cached interface for a node. It creates and registers a new one when there is none,
// when Qt has already deleted the old one, or when the old one belongs to an earlier control at
// the same address.
QAccessibleInterface* InterfaceOf(const Node& node) {
  if (!node.control) return nullptr;
  auto& ids = Ids();
  const auto key = std::make_pair(static_cast<const Control*>(node.control.get()), node.sub);
  if (auto it = ids.find(key); it != ids.end()) {
    QAccessibleInterface* known = QAccessible::accessibleInterface(it->second);
    // The cast holds because this function is the only place that adds to the map, and it always
    // adds a NodeAccessible.
    if (known && static_cast<NodeAccessible*>(known)->Is(node)) return known;
    // A control that went away and left its address to a new one.
    if (known) QAccessible::deleteAccessibleInterface(it->second);
    ids.erase(it);
  }
  auto* created = new NodeAccessible(node);
  // Qt takes ownership on registration and hands back the id stored here.
  ids[key] = QAccessible::registerAccessibleInterface(created);
  return created;
}

// What a title-bar button does, as read aloud: the names of its pictures in the skin.
QString TitleButtonName(int code) {
  // Built once on the first call; codes missing from the map get an empty name.
  static const std::map<int, const char*> names = {
      {KitTitleClose, "关闭"}, {KitTitleMaximize, "最大化"}, {KitTitleRestore, "还原"},
      {KitTitleMinimize, "最小化"}, {KitTitleMenu, "菜单"}, {KitTitleHelp, "帮助"},
      {KitTitleSkin, "皮肤"}};
  const auto it = names.find(code);
  return it == names.end() ? QString() : QString::fromUtf8(it->second);
}

// A title-bar button: drawn by the window itself, pressed like a click on it.
class TitleButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TitleButtonAccessible(const std::shared_ptr<Window>& window, int code)
      : window_(window), code_(code) {}

  // SurfaceAccessible::TitleButton uses this to check that a cached interface still belongs to
  // this window and code.
  bool Is(const Window& window, int code) const {
    return window_.lock().get() == &window && code_ == code;
  }

  // Valid while the window lives, has a surface and its title bar still holds a button with this
  // code.
  bool isValid() const override { return Button() != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    auto window = window_.lock();
    if (!window || !window->surface) return nullptr;
    return window->surface->window()->windowHandle();
  }
  QAccessibleInterface* parent() const override {
    auto window = window_.lock();
    return window ? QAccessible::queryAccessibleInterface(window->surface.data()) : nullptr;
  }
  // A title-bar button has no children.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text which) const override {
    return which == QAccessible::Name ? TitleButtonName(code_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const TitleBar::Button* button = Button();
    if (!button) return {};
    // Button() succeeded, so the window was alive when it was locked just above.
    Surface* surface = window_.lock()->surface;
    return QRect(surface->mapToGlobal(button->rect.topLeft()), button->rect.size());
  }
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override {
    QAccessible::State state;
    auto window = window_.lock();
    if (!Button()) {
      state.invisible = true;
      return state;
    }
    // Visible while the surface is; hot while the title bar's hover code is this one, and pressed
    // only while also hot.
    state.invisible = !window->surface->isVisible();
    state.hotTracked = window->title_bar.hover == code_;
    state.pressed = window->title_bar.pressed == code_ && state.hotTracked;
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    const TitleBar::Button* button = Button();
    if (!button || name != pressAction()) return;
    // The press reaches the window as a click at the button's centre, in surface coordinates.
    platform::PostClick(window_.lock()->surface, button->rect.center());
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  const TitleBar::Button* Button() const {
    auto window = window_.lock();
    if (!window || !window->alive || !window->surface) return nullptr;
    return window->title_bar.Find(code_);
  }

  std::weak_ptr<Window> window_;
  int code_;
};

// The window surface: a client area whose children are its title-bar buttons and the controls
// lying on the window.
class SurfaceAccessible : public QAccessibleWidget {
 public:
  // Reported with the Client role; the title bar's buttons and the window-level controls appear as
  // its children.
  explicit SurfaceAccessible(Surface* surface) : QAccessibleWidget(surface, QAccessible::Client) {}
  // Deletes only the title-button interfaces this object registered; control nodes live in the
  // shared map and are not touched here.
  ~SurfaceAccessible() override {
    for (const auto& [code, id] : title_ids_) QAccessible::deleteAccessibleInterface(id);
  }

  // Title buttons come first, then window-level controls: with 3 buttons and 5 controls the count
  // is 8, and index 4 is control 1.
  int childCount() const override {
    return static_cast<int>(TitleCodes().size() + Children().size());
  }
  QAccessibleInterface* child(int index) const override {
    const std::vector<int> codes = TitleCodes();
    if (index >= 0 && index < static_cast<int>(codes.size()))
      return TitleButton(codes[static_cast<std::size_t>(index)]);
    return ChildOf(Children(), index - static_cast<int>(codes.size()));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<int> codes = TitleCodes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
      auto it = title_ids_.find(codes[i]);
      if (it != title_ids_.end() && QAccessible::accessibleInterface(it->second) == child)
        return static_cast<int>(i);
    }
    const int index = IndexIn(Children(), child);
    return index < 0 ? -1 : index + static_cast<int>(codes.size());
  }
  // Title buttons are tested before controls, and without the visibility check that ChildAt
  // applies.
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int code : TitleCodes()) {
      QAccessibleInterface* button = TitleButton(code);
      if (button && button->rect().contains(x, y)) return button;
    }
    return ChildAt(Children(), x, y);
  }
  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Name) {
      // A live window is named by its title-bar text; otherwise the widget's default text applies.
      if (auto window = Live()) return window->title_bar.text;
    }
    return QAccessibleWidget::text(which);
  }

 private:
  // The window behind the surface, or null when there is none or it is no longer alive; every
  // child query goes through this.
  std::shared_ptr<Window> Live() const {
    auto* surface = static_cast<Surface*>(widget());
    auto window = surface ? surface->LiveWindow() : nullptr;
    return window && window->alive ? window : nullptr;
  }
  std::vector<Node> Children() const {
    auto window = Live();
    return window ? ChildrenOf(*window, nullptr, 0) : std::vector<Node>{};
  }
  // The order of the title bar's buttons is the order of these children.
  std::vector<int> TitleCodes() const {
    std::vector<int> codes;
    if (auto window = Live()) {
      for (const TitleBar::Button& button : window->title_bar.buttons) codes.push_back(button.code);
    }
    return codes;
  }
  // One interface per button code, made when first asked for, gone with the surface.
  QAccessibleInterface* TitleButton(int code) const {
    auto window = Live();
    if (!window) return nullptr;
    if (auto it = title_ids_.find(code); it != title_ids_.end()) {
      QAccessibleInterface* known = QAccessible::accessibleInterface(it->second);
      // A cached interface that belongs to another window is deleted and replaced; one that Qt
      // already deleted is simply forgotten.
      if (known && static_cast<TitleButtonAccessible*>(known)->Is(*window, code)) return known;
      if (known) QAccessible::deleteAccessibleInterface(it->second);
      title_ids_.erase(it);
    }
    auto* created = new TitleButtonAccessible(window, code);
    title_ids_[code] = QAccessible::registerAccessibleInterface(created);
    return created;
  }

  // Mutable because the const child queries create and cache interfaces on demand.
  mutable std::map<int, QAccessible::Id> title_ids_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  // Any other object gets null, leaving it to Qt's other factories and built-in interfaces.
  if (auto* surface = dynamic_cast<Surface*>(object)) return new SurfaceAccessible(surface);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  // The static's initialiser runs once, so repeated calls install the factory a single time.
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  (void)installed;
}

void ForgetAccessible(const Control& control) {
  auto& ids = Ids();
  // Pairs sort by address first, so all nodes of this control, from sub 0 upward, sit together
  // starting at (address, 0); each one is deleted from Qt and erased.
  for (auto it = ids.lower_bound({&control, 0}); it != ids.end() && it->first.first == &control;) {
    QAccessible::deleteAccessibleInterface(it->second);
    it = ids.erase(it);
  }
}

void NotifyAccessible(Control& control, AccessibleChange change) {
  // Nothing is built when no assistive tool is listening, so interfaces are not created just to
  // send events.
  if (!QAccessible::isActive() || !control.alive) return;
  // Events always name the control node itself, never a page or item; shared_from_this requires
  // the control to be owned by a shared_ptr.
  QAccessibleInterface* iface = InterfaceOf({control.shared_from_this(), 0});
  if (!iface) return;
  if (change == AccessibleChange::Focus) {
    QAccessibleEvent event(iface, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  } else {
    // Any change other than focus is announced as a change of the checked flag.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(iface, changed);
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace kit
