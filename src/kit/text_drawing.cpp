#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

#include "kit/kit_internal.h"

namespace kit {

int AlignmentOf(std::uint32_t format) {
  int flags = 0;
  if (format & KitTextFormat::HCenter) {
    flags |= Qt::AlignHCenter;
  } else if (format & KitTextFormat::Right) {
    flags |= Qt::AlignRight;
  } else {
    flags |= Qt::AlignLeft;
  }
  if (format & KitTextFormat::VCenter) {
    flags |= Qt::AlignVCenter;
  } else if (format & KitTextFormat::Bottom) {
    flags |= Qt::AlignBottom;
  } else {
    flags |= Qt::AlignTop;
  }
  return flags;
}

namespace {

struct Line {
  QString text;
  qreal width = 0;
  qreal height = 0;
  qreal ascent = 0;
};

std::vector<Line> LayOut(const QString& text, const QFont& font, qreal width, bool wrap) {
  QString normalized = text;
  normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  std::vector<Line> lines;
  const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
  for (const QString& paragraph : paragraphs) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(wrap ? std::max<qreal>(width, 1) : 1e6);
      lines.push_back(Line{paragraph.mid(line.textStart(), line.textLength()), line.naturalTextWidth(),
                           line.height(), line.ascent()});
    }
    layout.endLayout();
  }
  return lines;
}

}  // namespace

void DrawText(QPainter& painter, const QRectF& rect, const QString& text, const Style& style, bool wrap,
              qreal opacity) {
  if (text.isEmpty() || rect.isEmpty()) return;
  const std::vector<Line> lines = LayOut(text, style.font, rect.width(), wrap);
  qreal total = 0;
  for (const Line& line : lines) total += line.height;
  const int align = AlignmentOf(style.format);
  qreal y = rect.top();
  if (align & Qt::AlignVCenter) {
    y = rect.top() + (rect.height() - total) / 2;
  } else if (align & Qt::AlignBottom) {
    y = rect.bottom() - total;
  }
  const bool halo = style.format & KitTextFormat::SecondBrush;
  painter.save();
  painter.setFont(style.font);
  painter.setOpacity(painter.opacity() * opacity);
  for (const Line& line : lines) {
    qreal x = rect.left();
    if (align & Qt::AlignHCenter) {
      x = rect.left() + (rect.width() - line.width) / 2;
    } else if (align & Qt::AlignRight) {
      x = rect.right() - line.width;
    }
    const QPointF baseline(std::round(x), std::round(y + line.ascent));
    if (!line.text.isEmpty() && (baseline.y() - line.ascent < rect.bottom()) && (baseline.y() + line.height - line.ascent > rect.top())) {
      if (halo && style.color2.alpha() > 0) {
        // A soft outline in the second colour keeps the text readable on pictures.
        QPainterPath path;
        path.addText(baseline, style.font, line.text);
        QColor outer = style.color2;
        outer.setAlphaF(style.color2.alphaF() * 0.22);
        QColor inner = style.color2;
        inner.setAlphaF(style.color2.alphaF() * 0.55);
        painter.setBrush(Qt::NoBrush);
        painter.strokePath(path, QPen(outer, 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.strokePath(path, QPen(inner, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      }
      painter.setPen(style.color);
      painter.drawText(baseline, line.text);
    }
    y += line.height;
  }
  painter.restore();
}

}  // namespace kit
