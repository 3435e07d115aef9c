#include "runtime/internal/unit_widgets.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/handles.h"
#include "platform/picture_decoding.h"
#include "platform/window_system.h"
#include "platform/qt_text.h"
#include "platform/stand_in_widths.h"
#include "platform/windows_faces.h"

namespace runtime::detail {
namespace {

// The installed face for a Windows face the layouts name, or empty for any other face or when
// none is installed. Looked up once: faces of these names are not added while the program runs.
QString InstalledFace(const QString& face) {
  static const auto installed = [] {
    const QStringList families = QFontDatabase::families();
    return std::pair<QString, QString>(
        platform::InstalledFaceFor(QString::fromUtf8(platform::kYaHeiFace), families),
        platform::InstalledFaceFor(QString::fromUtf8(platform::kSongTiFace), families));
  }();
  if (platform::IsYaHeiName(face)) return installed.first;
  if (platform::IsSongTiName(face)) return installed.second;
  return {};
}

// The faces a unit's font names: the Linux face that stands in for the Windows face the layout
// names, marked as made for it (platform::MarkDesignFace); any other face that is installed on
// its own; else the face named with the runtime's own face after it, which also draws units
// designed without a face. A font naming two families has Qt gather fallback faces as soon as it
// is first used, which the splash window's spinner would pay before its first frame.
void SetFaces(QFont& font, const Text& face) {
  const QString design = platform::ToQString(face);
  const QString installed = InstalledFace(design);
  if (!installed.isEmpty() && installed != design) {
    font.setFamily(installed);
    platform::MarkDesignFace(font, design);
    return;
  }
  if (installed.isEmpty() && !design.isEmpty() &&
      QFontDatabase::families().contains(design, Qt::CaseInsensitive)) {
    font.setFamily(design);
    return;
  }
  QStringList families;
  if (!design.isEmpty()) families << design;
  families << QString::fromUtf8(platform::kYaHeiStandIn);
  font.setFamilies(families);
}

void SetColors(QWidget* widget, QPalette::ColorRole text_role, std::uint32_t text,
               QPalette::ColorRole back_role, std::uint32_t back) {
  QPalette palette = widget->palette();
  // The design colours hold for a disabled unit too.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    if (text != kDefaultColor) palette.setColor(group, text_role, ColorFromRef(text));
    if (back != kDefaultColor) palette.setColor(group, back_role, ColorFromRef(back));
  }
  widget->setPalette(palette);
}

void SetDesignFont(QWidget* widget, const UnitLayout& layout) {
  widget->setFont(
      MakeFont(layout.font.face ? layout.font.face : "", layout.font.height, layout.font.weight));
}

QImage DrawableImage(const EmbeddedBytes& bytes) {
  return DecodeImage(bytes).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QColor ColorFromRef(std::uint32_t colorref) {
  return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                static_cast<int>((colorref >> 16) & 0xFF));
}

QFont MakeFont(const Text& face, int height, int weight) {
  QFont font;
  SetFaces(font, face);
  // A LOGFONT height: negative is the character height, positive the cell height.
  if (height != 0) font.setPixelSize(std::abs(height));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight > 0 ? weight : 400, 1, 1000)));
  return font;
}

QImage DecodeImage(const EmbeddedBytes& bytes) {
  if (!bytes.data || bytes.size == 0) return {};
  return platform::DecodePicture(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data),
                                                         static_cast<qsizetype>(bytes.size)));
}

// ---- the form ----

FormWidget::FormWidget(FormId form) : form_(form) {}

FormWidget::~FormWidget() { ForgetDestroyedForm(this); }

void FormWidget::closeEvent(QCloseEvent* event) {
  FormInstance* form = IsLiveFormWidget(this) ? FindLiveForm(form_) : nullptr;
  if (form && form->layout->on_close_request) {
    event->ignore();
    RunRoutine(form->layout->on_close_request);
    return;
  }
  event->accept();
  if (form) CloseForm(form_, true);
}

void FormWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A window that grows (the terms window's bottom panel) stays on the screen.
  platform::KeepOnScreen(this);
  // A resize from outside is not held to the window's maximum size; one beyond the ceiling is
  // taken back once this event is over.
  const QSize ceiling = platform::LargestWindowSize();
  if (width() <= ceiling.width() && height() <= ceiling.height()) return;
  QMetaObject::invokeMethod(
      this, [this, ceiling] { resize(size().boundedTo(ceiling)); }, Qt::QueuedConnection);
}

void FormWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Laid out for a large screen: on a small or scaled one the window is moved onto it.
  platform::KeepOnScreen(this);
}

void FormWidget::mousePressEvent(QMouseEvent* event) {
  if (drag_moves_ && event->button() == Qt::LeftButton) {
    dragging_ = !platform::StartWindowManagerMove(this);
    drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void FormWidget::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - drag_offset_);
    event->accept();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_ && event->button() == Qt::LeftButton) {
    dragging_ = false;
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

const FormWidget* FormOf(const QWidget* unit) {
  return unit ? dynamic_cast<const FormWidget*>(unit->window()) : nullptr;
}

// ---- labels, links, buttons, edit boxes ----

LabelUnit::LabelUnit(const UnitLayout& layout, QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(layout.word_wrap);
  setAlignment(layout.word_wrap ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
  setMargin(0);
  SetDesignFont(this, layout);
  SetColors(this, QPalette::WindowText, layout.text_color, QPalette::Window, layout.back_color);
  setAutoFillBackground(layout.back_color != kDefaultColor);
}

namespace {

// Captions of a label or link. Several lines keep the line height of the Windows face the layout
// names, so a text designed for it stays inside the label with the wider-spaced face that stands
// in for it; a stand-in for 微软雅黑 also gets that face's blank and Latin widths.
// Returns false when the label's own painting does.
bool PaintCaption(QLabel* label) {
  const QFont& font = label->font();
  const QList<QTextLayout::FormatRange> widths = platform::WindowsLikeWidths(label->text(), font);
  if (!label->wordWrap() && widths.isEmpty()) return false;
  QPainter painter(label);
  const QFontMetricsF metrics(font);
  const qreal line_height = label->wordWrap()
                                ? platform::WindowsLineHeight(font).value_or(metrics.lineSpacing())
                                : metrics.height();
  QTextLayout text_layout(label->text(), font);
  text_layout.setFormats(widths);
  QTextOption option(label->alignment());
  option.setWrapMode(label->wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                       : QTextOption::NoWrap);
  text_layout.setTextOption(option);
  text_layout.beginLayout();
  int lines = 0;
  qreal y = (line_height - metrics.height()) / 2;
  for (QTextLine line = text_layout.createLine(); line.isValid(); line = text_layout.createLine()) {
    line.setLineWidth(label->width());
    line.setPosition(QPointF(0, y));
    y += line_height;
    ++lines;
  }
  text_layout.endLayout();
  qreal top = 0;
  const qreal spare = label->height() - lines * line_height;
  if (label->alignment() & Qt::AlignVCenter) top = std::round(spare / 2);
  if (label->alignment() & Qt::AlignBottom) top = spare;
  painter.setPen(label->palette().color(label->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                        QPalette::WindowText));
  text_layout.draw(&painter, QPointF(0, top));
  return true;
}

}  // namespace

void LabelUnit::paintEvent(QPaintEvent* event) {
  if (!PaintCaption(this)) QLabel::paintEvent(event);
}

LinkUnit::LinkUnit(const UnitLayout& layout, QWidget* parent) : QLabel(parent), layout_(layout) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont font =
      MakeFont(layout.font.face ? layout.font.face : "", layout.font.height, layout.font.weight);
  font.setUnderline(true);
  setFont(font);
  SetColors(this, QPalette::WindowText, layout.text_color, QPalette::Window, layout.back_color);
  setAutoFillBackground(layout.back_color != kDefaultColor);
  setCursor(Qt::PointingHandCursor);
}

void LinkUnit::paintEvent(QPaintEvent* event) {
  if (!PaintCaption(this)) QLabel::paintEvent(event);
}

void LinkUnit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
}

// The link only reports its activation; what opens is its routine's business.
void LinkUnit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  if (rect().contains(event->position().toPoint())) {
    RunUnitLinkRoutine(FormOf(this), layout_.on_event);
  }
}

ButtonUnit::ButtonUnit(const UnitLayout& layout, QWidget* parent) : QPushButton(parent) {
  SetDesignFont(this, layout);
  const char* routine = layout.on_event;
  connect(this, &QPushButton::clicked, this,
          [this, routine] { RunUnitRoutine(FormOf(this), routine); });
}

EditBoxUnit::EditBoxUnit(const UnitLayout& layout, QWidget* parent)
    : QLineEdit(parent), layout_(layout) {
  SetDesignFont(this, layout);
  SetColors(this, QPalette::Text, layout.text_color, QPalette::Base, layout.back_color);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// ---- picture box ----

PictureBoxUnit::PictureBoxUnit(const UnitLayout& layout, QWidget* parent)
    : QWidget(parent), image_(DrawableImage(layout.normal_image)) {
  back_ = layout.back_color == kDefaultColor ? palette().color(QPalette::Window)
                                             : ColorFromRef(layout.back_color);
}

void PictureBoxUnit::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), back_);
  if (!image_.isNull()) painter.drawImage(0, 0, image_);
}

// ---- surfaces: drawing board and graphic button ----

SurfaceUnit::SurfaceUnit(std::shared_ptr<Surface> surface, QWidget* parent)
    : QWidget(parent), surface_(std::move(surface)) {}

void SurfaceUnit::paintEvent(QPaintEvent*) {
  surface_->painting.store(true);
  PrepareSurface();
  surface_->painting.store(false);
  QPainter painter(this);
  std::lock_guard lock(surface_->mutex);
  painter.drawImage(0, 0, surface_->image);
}

DrawingBoardUnit::DrawingBoardUnit(const UnitLayout& layout, std::shared_ptr<Surface> surface,
                                   QWidget* parent)
    : SurfaceUnit(std::move(surface), parent) {
  const QColor back =
      layout.back_color == kDefaultColor ? QColor(Qt::white) : ColorFromRef(layout.back_color);
  std::lock_guard lock(surface_->mutex);
  surface_->back = back.rgb();
  surface_->image =
      QImage(std::max(1, layout.width), std::max(1, layout.height), QImage::Format_RGB32);
  surface_->image.fill(surface_->back);
}

GraphicButtonUnit::GraphicButtonUnit(const UnitLayout& layout, std::shared_ptr<Surface> surface,
                                     QWidget* parent)
    : SurfaceUnit(std::move(surface), parent),
      layout_(layout),
      normal_(DrawableImage(layout.normal_image)),
      hover_(DrawableImage(layout.hover_image)),
      pressed_(DrawableImage(layout.pressed_image)) {
  setMouseTracking(true);
  std::lock_guard lock(surface_->mutex);
  surface_->image = QImage(std::max(1, layout.width), std::max(1, layout.height),
                           QImage::Format_ARGB32_Premultiplied);
  surface_->image.fill(Qt::transparent);
  if (!normal_.isNull()) {
    QPainter painter(&surface_->image);
    painter.drawImage(0, 0, normal_);
  }
}

bool GraphicButtonUnit::Filtered(UnitMessage message) {
  if (!filter_) return false;
  // The filter may replace itself; keep the one being called alive.
  const UnitMessageFilter filter = filter_;
  return filter(platform::HandleOfObject(this), message);
}

// The button's own look: the image of its state, opaque.
void GraphicButtonUnit::PrepareSurface() {
  if (Filtered(UnitMessage::Paint)) return;
  const QImage* image = &normal_;
  if (pressed_state_ && hover_state_ && !pressed_.isNull()) {
    image = &pressed_;
  } else if (hover_state_ && !hover_.isNull()) {
    image = &hover_;
  }
  std::lock_guard lock(surface_->mutex);
  surface_->image.fill(Qt::transparent);
  if (!image->isNull()) {
    QPainter painter(&surface_->image);
    painter.drawImage(0, 0, *image);
  }
}

void GraphicButtonUnit::mouseMoveEvent(QMouseEvent*) { Filtered(UnitMessage::MouseMove); }

void GraphicButtonUnit::enterEvent(QEnterEvent*) {
  hover_state_ = true;
  update();
}

void GraphicButtonUnit::leaveEvent(QEvent*) {
  hover_state_ = false;
  update();
}

void GraphicButtonUnit::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (Filtered(UnitMessage::ButtonDown)) return;
  pressed_state_ = true;
  update();
}

void GraphicButtonUnit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (Filtered(UnitMessage::ButtonUp)) return;
  const bool click = pressed_state_ && rect().contains(event->position().toPoint());
  pressed_state_ = false;
  // Whoever held the mouse lets go before the click's routine runs (it may open a window).
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  update();
  if (click) RunUnitRoutine(FormOf(this), layout_.on_event);
}

// ---- making units ----

QObject* MakeUnitObject(UnitInstance& unit, QWidget* parent) {
  const UnitLayout& layout = *unit.layout;
  QWidget* widget = nullptr;
  switch (layout.kind) {
    case UnitKind::Label:
      widget = new LabelUnit(layout, parent);
      break;
    case UnitKind::Link:
      widget = new LinkUnit(layout, parent);
      break;
    case UnitKind::Button:
      widget = new ButtonUnit(layout, parent);
      break;
    case UnitKind::EditBox:
      widget = new EditBoxUnit(layout, parent);
      break;
    case UnitKind::PictureBox:
      widget = new PictureBoxUnit(layout, parent);
      break;
    case UnitKind::DrawingBoard:
      unit.surface = std::make_shared<Surface>();
      widget = new DrawingBoardUnit(layout, unit.surface, parent);
      break;
    case UnitKind::GraphicButton:
      unit.surface = std::make_shared<Surface>();
      widget = new GraphicButtonUnit(layout, unit.surface, parent);
      break;
    case UnitKind::Timer:
    case UnitKind::CommonDialog: {
      auto* object = new QObject(parent);
      object->setProperty("tamblixUnit", true);
      return object;
    }
  }
  widget->setProperty("tamblixUnit", true);
  widget->setEnabled(layout.enabled);
  return widget;
}

void ApplyUnitGeometry(const UnitInstance& unit) {
  auto* widget = qobject_cast<QWidget*>(unit.object.data());
  if (!widget) return;
  widget->setGeometry(unit.x, unit.y, std::max(0, unit.layout->width), std::max(0, unit.height));
  widget->setVisible(unit.visible);
}

void ApplyUnitCaption(const UnitInstance& unit) {
  QObject* object = unit.object.data();
  const QString text = platform::ToQString(unit.caption);
  if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QPushButton*>(object)) {
    button->setText(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(object)) {
    edit->setText(text);
  }
}

void ApplyUnitFont(const UnitInstance& unit) {
  auto* widget = qobject_cast<QWidget*>(unit.object.data());
  if (!widget) return;
  const FontSpec& design = unit.layout->font;
  QFont font = MakeFont(unit.font_face, design.height, design.weight);
  font.setUnderline(widget->font().underline());
  widget->setFont(font);
}

}  // namespace runtime::detail
