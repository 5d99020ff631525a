#pragma once
#include <QString>

#include "platform/MouseCursor.h"
#include "platform/Picture.h"
#include "platform/Sound.h"

// The program's pictures, sounds and cursors, one accessor each. Every asset is read
// when its first user asks for it and then shared by all callers until exit. A sound
// is tried once per run (a missing one stays silent); a picture or a cursor is tried
// on every call until it loads. Null means the asset cannot be had.

platform::Sound* SoundVolSnd();
platform::Sound* SilenceSnd();
platform::Sound* StepSnd();
platform::Sound* BeepSnd();
platform::Sound* End0Snd();
platform::Sound* End1Snd();

platform::Picture* IconPict();
platform::Picture* QuillmoorPict();
platform::Picture* TargetSystemPict();
platform::Picture* FieldPict();
platform::Picture* CellPict();
platform::Picture* ResultPict();
platform::Picture* PanelPict();
platform::Picture* PlayerPict();
platform::Picture* TurnPict();
platform::Picture* ButtonPictD();
platform::Picture* ButtonPictN();
platform::Picture* ButtonPictR();
platform::Picture* ButtonPictM();

platform::MouseCursor* Player0Cursor();     // 168
platform::MouseCursor* Player1Cursor();     // 169
platform::MouseCursor* ButtonCursor();      // 170
platform::MouseCursor* PlayerMacTCursor();  // 171
platform::MouseCursor* PlayerMacUCursor();  // 172

namespace ResourceCatalogue {

// Two folders up from the executable, then "Resources"; looked up afresh each time.
QString ResourcesFolder();

// The file that holds the application's cursor of a number, in the Resources folder.
QString CursorFileName(int number);

// After the event loop: drops the six sounds, then the five cursors. Pictures stay.
void ReleaseAtExit();

// Tests start from an empty catalogue.
void ForgetAllForTests();

}  // namespace ResourceCatalogue
