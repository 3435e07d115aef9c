// Files, launching, conversions, random numbers, dialogs, and what worker threads draw on.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "resources/embedded_files.h"
#include "runtime/unit_services.h"
#include "runtime_test_support.h"

using namespace runtime_test;
using runtime::UnitKind;
using ::testing::ElementsAre;

namespace {

// ---- files ----

class FilesTest : public ::testing::Test {
 protected:
  // The temporary folder has to exist before any path is built from it, so a failed QTemporaryDir
  // stops the test here.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  // The folder in the program's own form: backslashes.
  Text Windowsish(const std::string& relative) const {
    // Every '/' becomes '\\', including those inside the temporary folder's own path, so the whole
    // absolute path is in backslash form: "/tmp/x/图片/a" turns into "\\tmp\\x\\图片\\a".
    Text path = dir_.path().toStdString() + "/" + relative;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }
  // The same location with forward slashes, used to check what the backslash calls did on disk.
  std::string Posix(const std::string& relative) const {
    return dir_.path().toStdString() + "/" + relative;
  }
  QTemporaryDir dir_;
};

TEST_F(FilesTest, PathsWithBackslashesReachTheFile) {
  // The folder is made beforehand because WriteFileBytes does not create folders; the last check
  // of the next test shows a write into a missing folder failing.
  std::filesystem::create_directories(Posix("图片"));
  const Bytes content{'a', 0, 'b'};
  // Writing through the backslash path and reading through the slash path shows both spellings
  // reach one file; the zero byte in the content would be lost by any read that stopped at a NUL.
  EXPECT_TRUE(WriteFileBytes(Windowsish("图片\\bkg1.jpg"), content));
  EXPECT_EQ(ReadFileBytes(Posix("图片/bkg1.jpg")), content);
  EXPECT_EQ(ReadFileBytes(Windowsish("图片\\bkg1.jpg")), content);
  EXPECT_EQ(FileExists(Windowsish("图片\\bkg1.jpg")), 1);

  // An empty write over the three-byte file has to truncate it, not leave the old bytes behind.
  EXPECT_TRUE(WriteFileBytes(Windowsish("图片\\bkg1.jpg"), Bytes{}));  // replaces, shorter
  EXPECT_TRUE(ReadFileBytes(Posix("图片/bkg1.jpg")).empty());
  EXPECT_EQ(FileExists(Posix("图片/bkg1.jpg")), 1) << "an empty file still exists";

  // The first remove succeeds; the second finds nothing and returns false.
  EXPECT_TRUE(RemoveFile(Windowsish("图片\\bkg1.jpg")));
  EXPECT_EQ(FileExists(Posix("图片/bkg1.jpg")), 0);
  EXPECT_FALSE(RemoveFile(Posix("图片/bkg1.jpg")));
}

TEST_F(FilesTest, FoldersAndMissingFilesAreNoFiles) {
  std::filesystem::create_directories(Posix("Imgs"));
  // A folder counts as no file for FileExists and for reads, with or without a trailing backslash.
  EXPECT_EQ(FileExists(Posix("Imgs")), 0);
  EXPECT_EQ(FileExists(Windowsish("Imgs\\")), 0);
  EXPECT_TRUE(ReadFileBytes(Posix("Imgs")).empty());
  EXPECT_TRUE(ReadFileBytes(Posix("missing.png")).empty());
  EXPECT_EQ(FileExists(Posix("missing.png")), 0);
  // RemoveFile refuses a folder and leaves it in place.
  EXPECT_FALSE(RemoveFile(Posix("Imgs")));
  EXPECT_TRUE(std::filesystem::is_directory(Posix("Imgs")));
  // A write into a chain of missing folders fails instead of creating them.
  EXPECT_FALSE(WriteFileBytes(Posix("no/such/folder/file"), Bytes{1}));
}

TEST_F(FilesTest, FoldersOfTheProgramAndTheUser) {
  // ProgramFolder is taken from TAMBLIX_PROGRAM_FOLDER, and SpecialFolderPath is XDG_DATA_HOME
  // with "/tamblix/" appended, ending in a slash.
  setenv("TAMBLIX_PROGRAM_FOLDER", Posix("program").c_str(), 1);
  setenv("XDG_DATA_HOME", Posix("data").c_str(), 1);
  EXPECT_EQ(ProgramFolder(), Posix("program"));
  EXPECT_EQ(SpecialFolderPath(), Posix("data") + "/tamblix/");
  unsetenv("TAMBLIX_PROGRAM_FOLDER");
}

// What a stand-in program records when it is started: argv, one per line, then a blank line.
std::string ReadFifo(const std::string& path) {
  // O_NONBLOCK lets the FIFO open for reading without waiting for a writer; poll then waits up to
  // 60 s for each chunk.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return "<cannot open>";
  std::string data;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // On a timeout or poll error, whatever arrived is returned with a marker so the failed
    // comparison shows how far the program got.
    if (poll(&p, 1, 60'000) <= 0) return data + "<timed out>";
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A read of 0 bytes without POLLHUP, or an EAGAIN failure, loops back to poll; only 0 bytes
    // with POLLHUP means the writer has closed and the record is complete.
    if (n > 0) {
      data.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 && (p.revents & POLLHUP)) {
      break;
    }
  }
  close(fd);
  return data;
}

TEST_F(FilesTest, RunFileStartsTheProgramWithItsParametersAsArgumentsNeverThroughAShell) {
  // The recording program lives in the folder named by TAMBLIX_STANDIN_DIR; without it the test
  // cannot run.
  const char* standins = std::getenv("TAMBLIX_STANDIN_DIR");
  ASSERT_NE(standins, nullptr);
  const std::string program = std::string(standins) + "/record_start";
  struct Case {
    const char* parameters;
    std::vector<std::string> arguments;
  };
  // Each case pairs a parameter string with the argv it must split into: double quotes group
  // words, runs of spaces collapse, and $, ;, backticks and | arrive as literal text, which a
  // shell would have expanded or acted on.
  const Case cases[] = {
      {"", {}},
      {"one \"two three\"  four", {"one", "two three", "four"}},
      {"$HOME;ls `id` |cat", {"$HOME;ls", "`id`", "|cat"}},
  };
  for (const Case& c : cases) {
    const std::string log = Posix("start.log");
    // A fresh FIFO for each case, named to the program through TAMBLIX_START_LOG; it is unlinked
    // at the end of the loop so the next mkfifo succeeds.
    ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    setenv("TAMBLIX_START_LOG", log.c_str(), 1);
    // The program is named in backslash form, as the program's own calls name it, so RunFile has
    // to translate the path before starting it.
    Text windowsish = program;
    for (char& ch : windowsish) {
      if (ch == '/') ch = '\\';
    }
    ASSERT_TRUE(RunFile(windowsish, "open", c.parameters, {}, 1)) << c.parameters;
    // argv[0] is the slash form of the path, then one argument per line, then a blank line; the
    // second case expects "…/record_start\none\ntwo three\nfour\n\n".
    std::string expected = program + "\n";
    for (const std::string& argument : c.arguments) expected += argument + "\n";
    EXPECT_EQ(ReadFifo(log), expected + "\n") << c.parameters;
    unlink(log.c_str());
  }
  // A missing program is reported as false.
  EXPECT_FALSE(RunFile(Posix("missing.exe")));
}

// ---- conversions and random numbers ----

TEST(Values, NumbersAndTexts) {
  // TextToNumber reads a leading number after any spaces and ignores what follows ("  42abc" gives
  // 42); text with no number, the empty text included, gives 0, and an exponent is accepted.
  const std::pair<const char*, double> to_number[] = {
      {"100", 100}, {"  42abc", 42}, {"-3.5", -3.5}, {"+7", 7}, {"abc", 0}, {"", 0}, {"1e3", 1000}};
  for (const auto& [text, number] : to_number) EXPECT_EQ(TextToNumber(text), number) << text;
  // Whole values print without decimals, and negative zero prints as "0".
  const std::pair<double, const char*> to_text[] = {{2, "2"}, {100, "100"}, {-7, "-7"},
                                                    {0, "0"}, {-0.0, "0"},  {2.5, "2.5"}};
  for (const auto& [number, text] : to_text) EXPECT_EQ(ToText(number), text) << number;
  EXPECT_EQ(ToText(TextToNumber("99") + 1), "100");
  // ToByteSet stores the value as four little-endian bytes: 0xE052 gives 52 E0 00 00, and -2 in
  // two's complement gives FE FF FF FF.
  EXPECT_EQ(ToByteSet(0xE052), (Bytes{0x52, 0xE0, 0, 0}));
  EXPECT_EQ(ToByteSet(-2), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(ByteSetLength(ToByteSet(1)), 4u);
  EXPECT_EQ(ZeroBytes(512), Bytes(512, 0));
}

TEST(Values, RandomNumbersStayInRangeAndRepeatWithTheirSeed) {
  // Fifty rolls of a die, drawn from the shared generator.
  auto draw = [] {
    std::vector<int> values;
    for (int i = 0; i < 50; ++i) values.push_back(RandomInRange(1, 6));
    return values;
  };
  // Seeding with 7 twice has to reproduce the same fifty values.
  SeedRandom(7);
  const std::vector<int> first = draw();
  SeedRandom(7);
  EXPECT_EQ(draw(), first);
  for (int value : first) EXPECT_TRUE(value >= 1 && value <= 6) << value;
  // Fifty equal values would pass the range check, so the sequence must hold more than one value.
  EXPECT_NE(std::count(first.begin(), first.end(), first.front()), 50) << "not one value only";
  // SeedRandom() without an argument uses the default seed, which this hook fixes at 7, so it
  // repeats the first sequence; the hook is cleared afterwards so later tests get their normal
  // seeding.
  runtime_testing::SetDefaultRandomSeed(7);
  SeedRandom();  // as the main window seeds it: tests fix the default seed
  EXPECT_EQ(draw(), first);
  runtime_testing::SetDefaultRandomSeed(std::nullopt);
  // Equal bounds give that bound, and reversed bounds still give a value between the two.
  EXPECT_EQ(RandomInRange(5, 5), 5);
  const int swapped = RandomInRange(9, 3);
  EXPECT_TRUE(swapped >= 3 && swapped <= 9);
}

// ---- drawing on units from other threads ----

constexpr FormId kForm = static_cast<FormId>(130);
// Each name has to match a unit name in SurfaceForm's layout exactly, since a UnitRef pairs the
// form id with that name.
constexpr UnitRef kBoard{kForm, "画板1"};
constexpr UnitRef kGraphic{kForm, "图形按钮1"};
constexpr UnitRef kLabel{kForm, "标签1"};
constexpr UnitRef kSaveDialog{kForm, "通用对话框1"};
constexpr UnitRef kOpenDialog{kForm, "通用对话框2"};

// Bound to the graphic button's click, it logs "click" so a test can tell whether a click reached
// the routine.
void OnGraphic() { Events().Add("click"); }

const runtime::FormLayout& SurfaceForm() {
  // The layout is built once per process; later calls return the same kept layout.
  static const runtime::FormLayout& layout = [] {
    runtime::FormLayout form;
    form.name = "SurfaceForm";
    form.width = 300;
    form.height = 200;
    form.frameless = false;
    form.title = "实时音频采集";
    // A 256 × 127 board, so the pixels in range are x 0..255 and y 0..126.
    auto board = Unit(UnitKind::DrawingBoard, "画板1", 0, 0, 256, 127);
    board.back_color = 0x000000;
    board.pen_color = 0x00FF00;
    auto graphic = Unit(UnitKind::GraphicButton, "图形按钮1", 260, 10, 20, 20);
    // A black normal image and a blue hover image; the blend test relies on the black image
    // showing before any drawing.
    graphic.normal_image = ImageBytes(20, 20, qRgb(0, 0, 0));
    graphic.hover_image = ImageBytes(20, 20, qRgb(0, 0, 200));
    graphic.on_event = "OnGraphicClick";
    auto label = Unit(UnitKind::Label, "标签1", 260, 150, 30, 20);
    auto save = Unit(UnitKind::CommonDialog, "通用对话框1", 0, 0, 0, 0);
    save.save_dialog = true;
    auto open = Unit(UnitKind::CommonDialog, "通用对话框2", 0, 0, 0, 0);
    form.units = {board, graphic, label, save, open};
    return KeepLayout(form);
  }();
  return layout;
}

class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The routine is registered under the name given in the layout's on_event, and the log is
    // cleared after loading so it holds only what the test itself causes.
    RegisterRoutine("OnGraphicClick", &OnGraphic);
    RegisterFormLayout(kForm, &SurfaceForm());
    LoadDesignerWindow(kForm);
    Events().Clear();
  }
  void TearDown() override {
    // The window is closed and deferred deletes are run so its widgets are gone before the next
    // test loads the same form id.
    CloseDesignerWindow(kForm);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static QImage Shown(UnitRef unit) {
    // What the unit currently paints, grabbed as an image.
    return runtime_testing::UnitWidgetOf(unit)->grab().toImage();
  }
  // A 20 × 20 single-colour picture, decoded from BMP bytes.
  static Picture Plain(QRgb color) { return Picture::Decode(ToBytes(ImageBytes(20, 20, color))); }
};

void DrawFromWorker() {
  ClearDrawingBoard(kBoard);
  SetBoardPixel(kBoard, 3, 4, 0x00FF00);
  // (255, 126) is the last pixel in range, so it is kept.
  SetBoardPixel(kBoard, 255, 126, 0x0000FF);
  SetBoardPixel(kBoard, 256, 63, 0x00FF00);  // outside the board: clipped
  // x = -1 is outside on the other side and must be dropped as well.
  SetBoardPixel(kBoard, -1, 63, 0x00FF00);
}

TEST_F(SurfaceTest, ABoardIsDrawnPixelByPixelFromAnyThread) {
  // The worker draws on its own thread while the UI thread keeps its event loop running; settling
  // on the driver thread lets the drawing land before the board is grabbed.
  RunOffUi([] {
    ReleaseThreadHandle(StartThread(&DrawFromWorker));
    Clock().Settle();
  });
  const QImage board = Shown(kBoard);
  ASSERT_EQ(board.size(), QSize(256, 127));
  EXPECT_EQ(board.pixel(3, 4), qRgb(0, 255, 0));
  EXPECT_EQ(board.pixel(255, 126), qRgb(255, 0, 0)) << "COLORREF 0x0000FF is red";
  // A neighbouring pixel nobody set keeps the black back colour.
  EXPECT_EQ(board.pixel(4, 4), qRgb(0, 0, 0));
  ClearDrawingBoard(kBoard);
  EXPECT_EQ(Shown(kBoard).pixel(3, 4), qRgb(0, 0, 0));
}

// What a wrapper does while it animates: it takes the paints over and draws nothing itself.
bool KeepWhatIsShown(Handle, UnitMessage message) { return message == UnitMessage::Paint; }

TEST_F(SurfaceTest, ABlendMovesWhatAUnitShowsTowardThePicture) {
  const Handle button = DesignerWindowHandle(kGraphic);
  // Because the filter takes every paint, the button's own painting does not cover what the blend
  // and draw calls put there.
  SetUnitMessageFilter(button, &KeepWhatIsShown);
  EXPECT_EQ(Shown(kGraphic).pixel(5, 5), qRgb(0, 0, 0)) << "starts with its normal image";
  // 51 of 255 moves black toward white by a fifth, so red becomes about 51.
  BlendOntoUnit(button, Plain(qRgb(255, 255, 255)), 51);  // 20 % of the way
  const QRgb fifth = Shown(kGraphic).pixel(5, 5);
  EXPECT_NEAR(qRed(fifth), 51, 2);
  BlendOntoUnit(button, Picture(), 255);  // no picture: unchanged
  EXPECT_EQ(Shown(kGraphic).pixel(5, 5), fifth);
  // 307 & 0xFF = 51, so this is another fifth: from 51 toward 255 gives 51 + 204 × 51 / 255 ≈ 92.
  BlendOntoUnit(button, Plain(qRgb(255, 255, 255)), 256 + 51);  // the low 8 bits count
  EXPECT_NEAR(qRed(Shown(kGraphic).pixel(5, 5)), 51 + (255 - 51) * 51 / 255, 3);
  // Drawing replaces what is shown outright, with no blending.
  DrawOntoUnit(button, Plain(qRgb(10, 20, 30)));
  EXPECT_EQ(Shown(kGraphic).pixel(5, 5), qRgb(10, 20, 30));
}

// Read by RecordingFilter; when true, the button-up is swallowed.
bool consume_up = false;
// Maps each message to the word written to the log; anything else becomes "?".
const char* Name(UnitMessage message) {
  switch (message) {
    case UnitMessage::Paint:
      return "paint";
    case UnitMessage::MouseMove:
      return "move";
    case UnitMessage::ButtonDown:
      return "down";
    case UnitMessage::ButtonUp:
      return "up";
  }
  return "?";
}
// A filter that takes over the painting (red) and grabs the mouse on a press.
bool RecordingFilter(Handle unit, UnitMessage message) {
  // Paints are kept out of the log, so only mouse messages are counted.
  if (message != UnitMessage::Paint) Events().Add(Name(message));
  if (message == UnitMessage::ButtonDown) CaptureMouse(unit);
  // The paint is answered with red and reported as taken, so the button does not paint itself.
  if (message == UnitMessage::Paint) {
    DrawOntoUnit(unit, Picture::Decode(ToBytes(ImageBytes(20, 20, qRgb(255, 0, 0)))));
    return true;
  }
  // Only a button-up is ever consumed, and only while consume_up is set; every other mouse message
  // goes on to the unit.
  return message == UnitMessage::ButtonUp && consume_up;
}

TEST_F(SurfaceTest, TheFilterSeesMessagesFirstAndMayTakeThemOver) {
  const Handle button = DesignerWindowHandle(kGraphic);
  SetUnitMessageFilter(button, &RecordingFilter);
  // The grab forces a paint, which the filter answers with red.
  EXPECT_EQ(Shown(kGraphic).pixel(5, 5), qRgb(255, 0, 0)) << "its paint belongs to the filter";

  // The first round passes the button-up on to the button; the second swallows it.
  for (const bool consumed : {false, true}) {
    consume_up = consumed;
    Events().Clear();
    ClickCentre(runtime_testing::UnitWidgetOf(kGraphic));
    std::vector<std::string> seen;
    for (const std::string& line : Events().Lines()) {
      // The time stamp is cut off at the first space, and moves are dropped because the synthetic
      // click may produce any number of them.
      const std::string what = line.substr(line.find(' ') + 1);
      if (what != "move") seen.push_back(what);
    }
    if (consumed) {
      EXPECT_THAT(seen, ElementsAre("down", "up")) << "a consumed button-up is no click";
    } else {
      EXPECT_THAT(seen, ElementsAre("down", "up", "click"));
      // When the up reaches the button, it releases the grab the filter took on the press.
      EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the button lets go of the grab";
    }
    // The capture is released in both rounds, so neither the next round nor the next test starts
    // with a grab.
    ReleaseMouseCapture();
  }
}

TEST_F(SurfaceTest, TheUnitUnderTheCursor) {
  QWidget* label = runtime_testing::UnitWidgetOf(kLabel);
  QWidget* window = runtime_testing::FormWidgetOf(kForm);
  QCursor::setPos(label->mapToGlobal(label->rect().center()));
  EXPECT_EQ(UnitUnderCursor(), DesignerWindowHandle(kLabel));
  // (290, 100) lies on no unit: the board ends at x 256, the graphic button covers y 10..30, and
  // the label covers y 150..170, so the form itself is found.
  QCursor::setPos(window->mapToGlobal(QPoint(290, 100)));
  EXPECT_EQ(UnitUnderCursor(), DesignerWindowHandle(kForm));
  // A point far past the window's corner lies on no window of the program, which gives 0.
  QCursor::setPos(window->geometry().bottomRight() + QPoint(500, 500));
  EXPECT_EQ(UnitUnderCursor(), 0);
}

// Three captions posted one after another from a worker thread.
void PostCaptions() {
  for (const char* caption : {"一", "二", "三"})
    PostTextProperty({kForm}, Property::Caption, caption);
}

TEST_F(SurfaceTest, PostedTextsArriveInOrder) {
  RunOffUi([] {
    ReleaseThreadHandle(StartThread(&PostCaptions));
    Clock().Settle();
  });
  // {kForm} refers to the form itself; only "三" remaining shows the posts were applied in the
  // order they were sent.
  EXPECT_EQ(ReadTextProperty({kForm}, Property::Caption), "三");
}

TEST(Fonts, AFontAddedFromMemoryIsUsableByItsFamily) {
  // Removing the font has to take its family "Setup" out of the database again; bytes that are no
  // font give 0, and removing 0 is tolerated.
  const Handle font =
      AddFontFromMemory(EmbeddedToBytes(TAMBLIX_EMBEDDED_BYTES(embedded_spinner_glyph_font_ttf)));
  ASSERT_NE(font, 0);
  EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Setup")));
  RemoveFontFromMemory(font);
  EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("Setup")));
  EXPECT_EQ(AddFontFromMemory(Bytes{1, 2, 3}), 0);
  RemoveFontFromMemory(0);
}

// ---- dialogs, answered from a driver thread while a worker waits in them ----

QWidget* OpenTopLevel(const char* class_name) {
  // The widget list is read on the UI thread because the caller is the driver thread; the result
  // is the first visible top-level window of that class, or null.
  return platform::CallOnUi<QWidget*>([class_name]() -> QWidget* {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible() && widget->inherits(class_name)) return widget;
    }
    return nullptr;
  });
}

// True as soon as one character is in the Han script.
bool HasHanCharacter(const QString& text) {
  for (const QChar c : text) {
    if (c.script() == QChar::Script_Han) return true;
  }
  return false;
}

// Each worker blocks inside the dialog and then logs the returned path, which is empty when the
// dialog is cancelled.
void SaveDialogFromWorker() { Events().Add("save: " + OpenCommonDialog(kSaveDialog)); }
void OpenDialogFromWorker() { Events().Add("open: " + OpenCommonDialog(kOpenDialog)); }

TEST_F(SurfaceTest, CommonDialogsReturnTheChosenPathOrNothing) {
  setenv("TAMBLIX_WIDGET_DIALOGS", "1", 1);
  QTemporaryDir dir;
  const std::string chosen = dir.path().toStdString() + "/作品.wav";
  // The chosen file exists beforehand, so the open dialog accepts its name.
  std::ofstream(chosen) << "x";
  RunOffUi([&] {
    // Settling gives the dialog time to appear before it is looked up; a failed ASSERT here only
    // leaves the lambda.
    ReleaseThreadHandle(StartThread(&SaveDialogFromWorker));
    Clock().Settle();
    auto* save = qobject_cast<QFileDialog*>(OpenTopLevel("QFileDialog"));
    ASSERT_NE(save, nullptr);
    platform::RunOnUi([&] {
      EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
      EXPECT_TRUE(save->testOption(QFileDialog::DontUseNativeDialog));
      // Qt's own texts follow the Chinese interface: no "Save" or "Cancel" in English.
      const auto buttons = save->findChildren<QPushButton*>();
      ASSERT_FALSE(buttons.isEmpty());
      for (QPushButton* button : buttons) {
        if (!button->isVisible()) continue;
        EXPECT_TRUE(HasHanCharacter(button->text())) << button->text().toStdString();
      }
      // Rejecting is a cancel, so the save worker logs an empty path.
      save->reject();
    });
    // Settling again lets the first worker finish and its dialog close before the second dialog is
    // opened and looked up.
    Clock().Settle();
    ReleaseThreadHandle(StartThread(&OpenDialogFromWorker));
    Clock().Settle();
    auto* open = qobject_cast<QFileDialog*>(OpenTopLevel("QFileDialog"));
    ASSERT_NE(open, nullptr);
    platform::RunOnUi([&] {
      EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
      // As a user types the name into the dialog's own file name box.
      auto* name = open->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(chosen));
      static_cast<QDialog*>(open)->accept();
    });
    Clock().Settle();
  });
  std::vector<std::string> seen;
  // Stamps are cut off; the cancelled save gives "save: " and the accepted open gives the chosen
  // path, in that order.
  for (const std::string& line : Events().Lines()) seen.push_back(line.substr(line.find(' ') + 1));
  EXPECT_THAT(seen, ElementsAre("save: ", "open: " + chosen));
}

void PlainBoxFromWorker() {
  // The worker blocks in the box until its button is pressed, and only then logs "closed".
  ShowPlainMessageBox("没有可用的通道！", 0, "信息");
  Events().Add("closed");
}

TEST_F(SurfaceTest, ThePlainMessageBoxShowsItsTextAndWaitsForItsButton) {
  RunOffUi([] {
    ReleaseThreadHandle(StartThread(&PlainBoxFromWorker));
    Clock().Settle();
    auto* box = qobject_cast<QMessageBox*>(OpenTopLevel("QMessageBox"));
    ASSERT_NE(box, nullptr);
    platform::RunOnUi([&] {
      EXPECT_EQ(box->text(), QStringLiteral("没有可用的通道！"));
      EXPECT_EQ(box->windowTitle(), QStringLiteral("信息"));
      EXPECT_EQ(box->buttons().size(), 1);
      EXPECT_TRUE(Events().Lines().empty()) << "the caller waits for the box";
      // The box's only button, pressed with a real click.
      ClickCentre(box->buttons().first());
    });
    Clock().Settle();
  });
  // Exactly one line: "closed", written after the click.
  ASSERT_EQ(Events().Lines().size(), 1u);
}

}  // namespace
