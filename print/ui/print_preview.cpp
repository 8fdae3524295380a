#include "print/ui/print_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "common/app_state.h"
#include "common/text.h"
#include "common/ui/form.h"
#include "common/ui/screen_look.h"
#include "print/ui/page_painter.h"
#include "print/ui/print_engine.h"

namespace quarvel::print {
namespace {

constexpr int kDefaultZoom = 100;

// The "Zoom anteprima:" parameter, a number stored as text.
int InitialZoom() {
  const std::optional<int> stored = WholeNumberUpTo(Trimmed(State().Params.PreviewZoom), 99999);
  return stored ? std::clamp(*stored, ANTEP::kLowestZoom, ANTEP::kHighestZoom) : kDefaultZoom;
}

}  // namespace

PageView::PageView(const Layout& layout, QWidget* parent) : QWidget(parent), layout_(layout) {
  setObjectName("VSPrinter");
  setAttribute(Qt::WA_OpaquePaintEvent);
}

double PageView::PixelsPerCm() const { return logicalDpiX() / 2.54 * zoom_ / 100.0; }

void PageView::Show(int page, int zoom) {
  page_ = page;
  zoom_ = zoom;
  const double perCm = PixelsPerCm();
  const int margin = 12;
  setFixedSize(static_cast<int>(layout_.geometry.widthCm * perCm) + 2 * margin,
               static_cast<int>(layout_.geometry.heightCm * perCm) + 2 * margin);
  update();
}

void PageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Dark));
  const double perCm = PixelsPerCm();
  const QRectF sheet(12, 12, layout_.geometry.widthCm * perCm, layout_.geometry.heightCm * perCm);
  painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 60));
  painter.fillRect(sheet, Qt::white);
  if (page_ < 0 || page_ >= static_cast<int>(layout_.pages.size())) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(sheet.topLeft());
  painter.scale(perCm / kDrawingDotsPerCm, perCm / kDrawingDotsPerCm);
  PaintPage(painter, layout_.pages[page_]);
}

void PageView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
    event->ignore();  // the scroll area scrolls
    return;
  }
  emit ZoomStep(event->angleDelta().y() > 0 ? 1 : -1);
  event->accept();
}

ArrowPair::ArrowPair(const char* name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (QToolButton* arrow : {up_, down_}) {
    arrow->setFixedSize(18, 12);
    arrow->setAutoRepeat(true);
    layout->addWidget(arrow);
  }
}

ANTEP::ANTEP(const Document& document, QWidget* parent)
    : QDialog(parent), document_(document), layout_(LayOutForDrawing(document_)) {
  setObjectName("ANTEP");
  setWindowTitle("Anteprima di stampa");
  setModal(true);

  view_ = new PageView(layout_, this);
  surface_ = new QScrollArea(this);
  surface_->setWidget(view_);
  surface_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  surface_->setBackgroundRole(QPalette::Dark);

  auto* pageCaption = new QLabel("Pagina", this);
  pageCaption->setObjectName("Label4");
  page_ = new QSpinBox(this);
  page_->setObjectName("Spin");
  page_->setRange(1, std::max(1, PageCount()));
  pageShown_ = new QLabel(this);
  pageShown_->setObjectName("Label1");
  auto* count = new QLabel(QString("1/%1").arg(PageCount()), this);
  count->setObjectName("Label5");
  auto* jump = new ArrowPair("Spin3", this);
  jump->Up()->setToolTip("Ultima pagina");
  jump->Down()->setToolTip("Prima pagina");
  auto* zoomCaption = new QLabel("Zoom", this);
  zoomCaption->setObjectName("Label2");
  auto* zoom = new ArrowPair("Spin2", this);
  zoom->Up()->setToolTip("Ingrandisci");
  zoom->Down()->setToolTip("Riduci");
  zoomShown_ = new QLabel(this);
  zoomShown_->setObjectName("Label3");
  zoomShown_->setMinimumWidth(fontMetrics().horizontalAdvance("0000"));

  QPushButton* print = MakeButton(this, "command1", "&Stampa");
  QPushButton* printer = MakeButton(this, "Command2", "S&tampante");
  QPushButton* cancel = MakeButton(this, "command3", "&Annulla");

  connect(page_, &QSpinBox::valueChanged, this, [this](int page) { ShowPage(page); });
  connect(jump->Down(), &QToolButton::clicked, this, [this] { page_->setValue(1); });
  connect(jump->Up(), &QToolButton::clicked, this, [this] { page_->setValue(PageCount()); });
  connect(zoom->Up(), &QToolButton::clicked, this, [this] { SetZoom(zoom_ + kZoomStep); });
  connect(zoom->Down(), &QToolButton::clicked, this, [this] { SetZoom(zoom_ - kZoomStep); });
  connect(view_, &PageView::ZoomStep, this,
          [this](int direction) { SetZoom(zoom_ + direction * kZoomStep); });
  connect(print, &QPushButton::clicked, this, [this] { Print(false); });
  connect(printer, &QPushButton::clicked, this, [this] { Print(true); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* controls = new QHBoxLayout;
  controls->addWidget(pageCaption);
  controls->addWidget(page_);
  controls->addWidget(pageShown_);
  controls->addWidget(count);
  controls->addWidget(jump);
  controls->addSpacing(24);
  controls->addWidget(zoomCaption);
  controls->addWidget(zoom);
  controls->addWidget(zoomShown_);
  controls->addStretch();
  controls->addWidget(print);
  controls->addWidget(printer);
  controls->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(surface_, 1);
  layout->addLayout(controls);

  ApplyScreenBackground(this);
  if (const std::optional<QColor> colour = BackgroundColour(State().Params.BackgroundStyle)) {
    Paint(surface_->viewport(), QPalette::Window, *colour);
    Paint(view_, QPalette::Dark, *colour);
  }
  zoom_ = InitialZoom();
  ShowPage(1);
  SetZoom(zoom_);
  // As large as the screen allows: a report is read, not glanced at.
  const QRect screenArea = screen()->availableGeometry();
  resize(std::min(1000, screenArea.width() - 40), std::min(900, screenArea.height() - 60));
  CentreOnScreen(this);
  print->setFocus();
}

void ANTEP::ShowPage(int page) {
  pageShown_->setText(QString::number(page));
  view_->Show(page - 1, zoom_);
}

void ANTEP::SetZoom(int zoom) {
  zoom_ = std::clamp(zoom, kLowestZoom, kHighestZoom);
  zoomShown_->setText(QString::number(zoom_));
  view_->Show(page_->value() - 1, zoom_);
}

void ANTEP::Print(bool choosingPrinter) {
  PrintEngine& engine = PrintEngine::Shared();
  // A cancelled choice keeps the preview as it is.
  if (choosingPrinter && !engine.ChoosePrinter()) return;
  if (engine.PrintDocument(document_)) accept();
}

}  // namespace quarvel::print
