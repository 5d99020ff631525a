#include "game/GamePanel.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "game/GameTypes.h"
#include "services/ResourceCatalogue.h"

namespace {

constexpr int32_t PanelWidth = 432;
constexpr int32_t PanelHeight = 30;
// Left of this x is the left player's icon, right of the other the right one's.
constexpr int32_t LeftZoneEnd = 30;
constexpr int32_t RightZoneStart = 402;
constexpr int32_t ButtonLeft = 196;
constexpr int32_t ButtonTop = 6;
constexpr int32_t IconTop = 6;
constexpr int32_t IconSize = 20;
constexpr std::array<int32_t, 2> IconLeft{6, 406};
// The turn markers stand beside the icons' click zones: the first turn's from where
// the left zone ends, the second turn's up to where the right zone starts.
constexpr int32_t MarkerWidth = 25;
constexpr int32_t MarkerHeight = 20;
constexpr std::array<int32_t, 2> MarkerLeft{LeftZoneEnd, RightZoneStart - MarkerWidth};
constexpr std::array<int32_t, 2> TextCentre{125, 307};
constexpr int32_t NameBaseline = 13;
constexpr int32_t RecordBaseline = 26;

const QString Ellipsis = QStringLiteral("..");

// Where a text centred on x begins: its width truncated to whole pixels, then halved.
int32_t CentredLeft(const platform::Graphics& g, const QString& text, int32_t x) {
  const double width = std::clamp(g.StringWidth(text), 0.0, double{INT32_MAX});
  return x - static_cast<int32_t>(width) / 2;
}

}  // namespace

GamePanel::GamePanel(QWidget* parent) : OffscreenCanvas(parent) {
  resize(PanelWidth, PanelHeight);
}

GamePanel::~GamePanel() = default;

void GamePanel::Initialize() {
  ActiveButton = ZoneNone;
  IsOperationAvail = false;
  ItsPlayer = {PlayerTypeNone, PlayerTypeNone};
  ItsTurn = TurnNone;
  ItsPlayerName = {QString(), QString()};
  ItsRecord = {0, 0};
  ItsRate = {0, 0};
  ItsStartButton.reset();
}

void GamePanel::OffscreenCreated() {
  ItsStartButton = std::make_unique<ButtonPicture>(ButtonPictD(), ButtonLeft, ButtonTop, 8, true);
  ItsStartButton->AddButton(ButtonPictN(), ButtonPictR(), ButtonPictM());
  // A buffer made again keeps the panel's own state.
  if (IsOperationAvail) ItsStartButton->ButtonEnable(0);
}

bool GamePanel::Event_MouseDown(int x, int y) { return MouseClick(x, y); }

void GamePanel::Event_MouseDrag(int x, int y) { MouseTrace(x, y); }

void GamePanel::Event_MouseUp(int x, int y) {
  MouseRelease(x, y);
  MouseCheck(x, y);
}

void GamePanel::Event_MouseMove(int x, int y) { MouseCheck(x, y); }

void GamePanel::Redraw() {
  PaintOffscreen();
  RefreshPicture(false);
}

void GamePanel::SetTurn(int32_t turn) {
  ItsTurn = turn;
  Redraw();
}

void GamePanel::SetPlayer(int32_t type0, int32_t type1) {
  ItsPlayer = {type0, type1};
  Redraw();
}

void GamePanel::SetOperationAvail(bool avail) {
  IsOperationAvail = avail;
  if (ItsStartButton) {
    if (avail)
      ItsStartButton->ButtonEnable(0);
    else
      ItsStartButton->ButtonDisable(0);
  }
  MouseCheck(GetMouseLocalX(), GetMouseLocalY());
  Redraw();
}

void GamePanel::SetGameRecord(const QString& name0, const QString& name1, int32_t win0,
                              int32_t win1) {
  ItsPlayerName = {name0, name1};
  ItsRecord = {win0, win1};
  // Summed and multiplied in wider types: large counts must not overflow.
  const int64_t sum = int64_t{win0} + win1;
  for (int turn = 0; turn < 2; ++turn) {
    if (sum <= 0) {
      ItsRate[turn] = 0;
      continue;
    }
    const double rate = std::trunc(100.0 * ItsRecord[turn] / static_cast<double>(sum));
    ItsRate[turn] = static_cast<int32_t>(std::clamp(rate, 0.0, 100.0));
  }
  Redraw();
}

bool GamePanel::MouseClick(int32_t x, int32_t y) {
  if (!IsOperationAvail) return false;
  if (x < LeftZoneEnd) {
    if (TogglePlayer) TogglePlayer(*this, TurnFirst);
    return false;
  }
  if (x > RightZoneStart) {
    if (TogglePlayer) TogglePlayer(*this, TurnSecond);
    return false;
  }
  if (!ItsStartButton || ItsStartButton->MouseDown(x, y) != 0) return false;
  ActiveButton = ZoneStartButton;
  Redraw();
  return true;
}

void GamePanel::MouseRelease(int32_t x, int32_t y) {
  if (!ItsStartButton) return;
  const bool pressed = ActiveButton == ZoneStartButton;
  // Released always, even when clicks were withdrawn during the press: a hold left
  // behind would light the button up under a later hover.
  const int32_t released = ItsStartButton->MouseUp(x, y);
  if (pressed && released == 0) {
    Redraw();
    if (StartGame) StartGame(*this);
  } else if (ItsStartButton->RefUpdated()) {
    Redraw();
  }
}

void GamePanel::MouseTrace(int32_t x, int32_t y) {
  if (!ItsStartButton || ItsStartButton->MouseMove(x, y) != 0) return;
  ActiveButton = ZoneStartButton;
  if (ItsStartButton->RefUpdated()) Redraw();
}

void GamePanel::MouseCheck(int32_t x, int32_t y) {
  const int32_t old = ActiveButton;
  if (!IsOperationAvail)
    ActiveButton = ZoneNone;
  else if (x < LeftZoneEnd)
    ActiveButton = ZoneLeftPlayer;
  else if (x > RightZoneStart)
    ActiveButton = ZoneRightPlayer;
  else if (ItsStartButton && ItsStartButton->MouseMove(x, y) == 0)
    ActiveButton = ZoneStartButton;
  else
    ActiveButton = ZoneNone;
  if (ActiveButton != old) SetMouseCursor(ActiveButton == ZoneNone ? nullptr : ButtonCursor());
}

QString GamePanel::RecordText(int32_t turn) const {
  if (turn < 0 || turn > 1) return QString();
  if (int64_t{ItsRecord[0]} + ItsRecord[1] < 1) return QStringLiteral("-");
  return QString::number(ItsRecord[turn]) + QStringLiteral(" 勝（") +
         QString::number(ItsRate[turn]) + QStringLiteral("%）");
}

QString GamePanel::DisplayName(const platform::Graphics& g, const QString& name) {
  if (g.StringWidth(name) <= NameWidth) return name;
  // Cut only at character boundaries, so no character is ever split.
  std::vector<qsizetype> ends;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
  for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
    ends.push_back(at);
  // Characters are dropped from the end one by one; the first prefix already wider
  // than the limit is found by halving first, so a very long name stays cheap.
  std::size_t low = 0, high = ends.size();  // prefix of ends[high - 1] is too wide
  while (high - low > 1) {
    const std::size_t mid = (low + high) / 2;
    if (g.StringWidth(name.left(ends[mid - 1])) > NameWidth)
      high = mid;
    else
      low = mid;
  }
  std::size_t count = high;
  while (count > 0 && g.StringWidth(name.left(ends[count - 1]) + Ellipsis) > NameWidth) --count;
  return name.left(count > 0 ? ends[count - 1] : 0) + Ellipsis;
}

void GamePanel::PaintOffscreen() {
  if (!OffscreenGraphics) return;
  platform::Graphics& g = *OffscreenGraphics;
  g.DrawPicture(PanelPict(), 0, 0);
  // One 20-pixel column per side, one row per player type.
  for (int turn = 0; turn < 2; ++turn) {
    if (ItsPlayer[turn] < 0) continue;
    const int64_t row = int64_t{ItsPlayer[turn]} * IconSize;
    if (row > INT32_MAX - IconSize) continue;  // no such row in any picture
    g.DrawPicture(PlayerPict(), IconLeft[turn], IconTop, IconSize, IconSize, turn * IconSize,
                  static_cast<int>(row), IconSize, IconSize);
  }
  // One marker per row of the sheet: the first turn's above, the second's below.
  if (ItsTurn == TurnFirst || ItsTurn == TurnSecond)
    g.DrawPicture(TurnPict(), MarkerLeft[ItsTurn], IconTop, MarkerWidth, MarkerHeight, 0,
                  ItsTurn * MarkerHeight, MarkerWidth, MarkerHeight);

  if (!ItsPlayerName[0].isEmpty() || !ItsPlayerName[1].isEmpty()) {
    g.SetTextFont(TextFont);
    g.SetTextSize(TextSize);
    const std::array<QColor, 2> colours{QColor(255, 204, 204), QColor(204, 204, 255)};
    for (int turn = 0; turn < 2; ++turn) {
      if (ItsPlayer[turn] < 0) continue;
      const QString name = DisplayName(g, ItsPlayerName[turn]);
      const QString record = RecordText(turn);
      g.SetForeColor(colours[turn]);
      g.DrawString(name, CentredLeft(g, name, TextCentre[turn]), NameBaseline);
      g.DrawString(record, CentredLeft(g, record, TextCentre[turn]), RecordBaseline);
    }
  }

  if (ItsStartButton) ItsStartButton->PaintButton(g);
}
