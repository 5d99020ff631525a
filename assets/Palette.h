#pragma once
#include <QColor>
#include <QString>

// Every colour the generated pictures and cursors use, and the one font family of their
// texts. Change a colour here and every picture that shows it follows.
namespace palette {

// The first player's side: warm reds.
inline const QColor RedLight{0xf2, 0x7a, 0x5e};
inline const QColor Red{0xd4, 0x45, 0x35};
inline const QColor RedDark{0x8e, 0x22, 0x1c};
inline const QColor RedGlow{0xff, 0xb0, 0x7a};    // highlighted red territory

// The second player's side: cool blues.
inline const QColor BlueLight{0x6f, 0xa8, 0xf0};
inline const QColor Blue{0x2f, 0x62, 0xc8};
inline const QColor BlueDark{0x17, 0x30, 0x7a};
inline const QColor BlueGlow{0x8c, 0xe8, 0xff};   // highlighted blue territory

// Arrow blocks: pale stone with a dark ink arrow; the block being removed turns gold.
inline const QColor StoneLight{0xfb, 0xf5, 0xe4};
inline const QColor Stone{0xe6, 0xdc, 0xc2};
inline const QColor StoneDark{0x9c, 0x8f, 0x72};
inline const QColor Ink{0x2a, 0x2c, 0x3a};
inline const QColor GoldLight{0xff, 0xf4, 0x9a};
inline const QColor Gold{0xff, 0xc8, 0x1e};
inline const QColor GoldDark{0xb0, 0x6a, 0x00};
inline const QColor HotInk{0x8a, 0x10, 0x10};

// The frame around the board and the panel under it: deep night colours, so the light
// names and the board stand out.
inline const QColor FrameTop{0x3a, 0x34, 0x4c};
inline const QColor FrameBottom{0x1c, 0x1a, 0x28};
inline const QColor FrameRim{0x0c, 0x0b, 0x12};
inline const QColor FrameShine{0x6e, 0x66, 0x8a};
inline const QColor PanelTop{0x34, 0x31, 0x44};
inline const QColor PanelBottom{0x16, 0x15, 0x1f};

// Buttons, badges, cursors.
inline const QColor ButtonFace{0xf6, 0xb3, 0x2b};
inline const QColor ButtonFaceLight{0xff, 0xe2, 0x8a};
inline const QColor ButtonFacePushed{0xc9, 0x7a, 0x0c};
inline const QColor ButtonEdge{0x5a, 0x2e, 0x00};
inline const QColor ButtonLabel{0x3a, 0x14, 0x00};
inline const QColor DisabledFace{0x6a, 0x66, 0x78};
inline const QColor DisabledEdge{0x3a, 0x37, 0x46};
inline const QColor DisabledLabel{0x9a, 0x96, 0xa8};
inline const QColor White{0xff, 0xff, 0xff};
inline const QColor Black{0x00, 0x00, 0x00};
inline const QColor Screen{0x1e, 0x3a, 0x2e};
inline const QColor ScreenGlow{0x7c, 0xff, 0xa8};
inline const QColor Metal{0xc8, 0xcc, 0xd6};
inline const QColor MetalDark{0x6a, 0x70, 0x80};
inline const QColor Skin{0xf8, 0xd2, 0xb0};
inline const QColor Moor{0x5c, 0x8a, 0x3c};
inline const QColor MoorDark{0x2f, 0x55, 0x24};
inline const QColor Dusk{0x2a, 0x2a, 0x5a};
inline const QColor DuskLight{0xe0, 0x8a, 0x5a};
inline const QColor Quill{0xf4, 0xf0, 0xe6};

// The font of every text drawn into the pictures (installed as fonts-noto-cjk).
inline const QString FontFamily = QStringLiteral("Noto Sans CJK JP");

}  // namespace palette
