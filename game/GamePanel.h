#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "toolkit/ButtonPicture.h"
#include "toolkit/OffscreenCanvas.h"

// The strip under the field: for each turn an icon of who plays it, a marker at the
// turn to move, the players' names with their win counts and percentages, and the
// start button in the middle. It decides nothing about the game: the main window
// tells it what to show and answers its two events.
class GamePanel : public OffscreenCanvas {
 public:
  explicit GamePanel(QWidget* parent = nullptr);
  ~GamePanel() override;

  // A player icon was clicked while clicks are accepted: 0 the left, 1 the right.
  std::function<void(GamePanel& sender, int32_t turn)> TogglePlayer;
  // The start button was pressed and released over it while clicks were accepted.
  std::function<void(GamePanel& sender)> StartGame;

  static constexpr int32_t ZoneNone = -1;
  static constexpr int32_t ZoneLeftPlayer = 0;
  static constexpr int32_t ZoneRightPlayer = 1;
  static constexpr int32_t ZoneStartButton = 2;

  // The names and records are drawn in this font at this pixel size: a Japanese
  // face Debian ships (fonts-noto-cjk), so kanji and kana never show as boxes.
  static constexpr const char* TextFont = "Noto Sans CJK JP";
  static constexpr int32_t TextSize = 12;
  // Names wider than this many pixels are cut and end in "..".
  static constexpr int32_t NameWidth = 140;

  bool Event_MouseDown(int x, int y) override;
  void Event_MouseDrag(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  void Event_MouseMove(int x, int y) override;

  void SetTurn(int32_t turn);
  void SetPlayer(int32_t type0, int32_t type1);
  void SetOperationAvail(bool avail);
  void SetGameRecord(const QString& name0, const QString& name1, int32_t win0, int32_t win1);

 protected:
  void PaintOffscreen() override;
  void Initialize() override;
  void OffscreenCreated() override;

  bool MouseClick(int32_t x, int32_t y);
  void MouseRelease(int32_t x, int32_t y);
  void MouseTrace(int32_t x, int32_t y);
  void MouseCheck(int32_t x, int32_t y);
  // Paints the offscreen picture anew and shows it.
  void Redraw();

  // What the drawing shows for a turn: its record text and its name cut to fit,
  // measured on g with the text font already set.
  QString RecordText(int32_t turn) const;
  static QString DisplayName(const platform::Graphics& g, const QString& name);

  int32_t ItsTurn = -1;
  std::array<int32_t, 2> ItsPlayer{-1, -1};
  bool IsOperationAvail = false;
  std::unique_ptr<ButtonPicture> ItsStartButton;
  int32_t ActiveButton = ZoneNone;
  std::array<QString, 2> ItsPlayerName;
  std::array<int32_t, 2> ItsRecord{0, 0};
  std::array<int32_t, 2> ItsRate{0, 0};
};
