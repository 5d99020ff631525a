// What the simple controls show and how the focus passes between them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"
#include "platform/TextField.h"
#include "platform/Window.h"

namespace {

TEST(Rectangle, FillsInsideABorderOfOnePixel) {
  platform::Window window;
  window.SetContentSize(100, 60);
  auto* frame = new platform::Rectangle(window.Content());
  frame->setGeometry(10, 10, 40, 30);
  frame->SetFillColor(QColor(0xEE, 0xEE, 0xEE));
  frame->SetBorderColor(QColor(0xBB, 0xBB, 0xBB));
  // grab renders only the rectangle, so the image is its 40 by 30 size, with the origin at its
  // top-left corner.
  const QImage image = frame->grab().toImage();
  ASSERT_EQ(image.size(), QSize(40, 30));
  const QColor border(0xBB, 0xBB, 0xBB), fill(0xEE, 0xEE, 0xEE);
  // The four corners and the midpoint of each edge must be the border colour.
  for (QPoint edge : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 29), QPoint(39, 29), QPoint(20, 0),
                      QPoint(39, 15), QPoint(20, 29), QPoint(0, 15)})
    EXPECT_EQ(image.pixelColor(edge), border) << edge.x() << "," << edge.y();
  // One pixel in from two opposite corners, and the centre, must be the fill, so the border is one
  // pixel wide.
  for (QPoint inside : {QPoint(1, 1), QPoint(38, 28), QPoint(20, 15)})
    EXPECT_EQ(image.pixelColor(inside), fill) << inside.x() << "," << inside.y();
}

TEST(TextField, KeepsAnyTextWhole) {
  platform::TextField field;
  const QString longName(40000, QChar(u'名'));  // past Qt's own limit of 32767
  field.SetText(longName);
  EXPECT_EQ(field.Text(), longName);
  // Tab, carriage return and line feed must come back from SetText unchanged.
  const QString controls = QString::fromUtf8("a\tb\rc\nd");
  field.SetText(controls);
  EXPECT_EQ(field.Text(), controls);
  field.SetText(QString(32767, QChar(u'x')));
  field.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
  // end(false) puts the cursor after the last character without selecting, so the typed keys
  // append.
  field.end(false);
  QTest::keyClicks(&field, "yyy");
  // Typing still adds characters once the text is 32767 long, giving 32770.
  EXPECT_EQ(field.Text().size(), 32770);
  EXPECT_TRUE(field.Text().endsWith("yyy"));
}

TEST(TextField, ShowsBlackTextOnWhiteInsideABorder) {
  platform::Window window;
  window.SetContentSize(200, 40);
  window.SetBackColor(QColor(0xEE, 0xEE, 0xEE));
  auto* field = new platform::TextField(window.Content());
  field->setGeometry(10, 10, 150, 22);
  field->SetTextFont("System", 12);
  field->SetText(QString::fromUtf8("■■■"));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QImage image = field->grab().toImage();
  // Ten pixels in from the right edge at mid-height lies past the text and must be the white
  // background.
  EXPECT_EQ(image.pixelColor(image.width() - 10, image.height() / 2), QColor(Qt::white));
  EXPECT_NE(image.pixelColor(0, image.height() / 2), QColor(Qt::white));  // the border
  int darkest = 255;
  // The darkest grey among the first 60 pixels of the middle row must be near black, which the
  // filled squares give.
  for (int x = 0; x < 60; ++x)
    darkest = std::min(darkest, qGray(image.pixel(x, image.height() / 2)));
  EXPECT_LT(darkest, 40);
}

TEST(Controls, OnlyTabStopsTakeTheFocusByTheTabKeyAndAnyTakesItByAClick) {
  platform::Window window;
  window.SetContentSize(300, 200);
  auto* list = new platform::ListBox(window.Content());
  auto* field = new platform::TextField(window.Content());
  auto* button = new platform::PushButton(window.Content());
  auto* check = new platform::CheckBox(window.Content());
  auto* popup = new platform::PopupMenu(window.Content());
  auto* other = new platform::CheckBox(window.Content());
  list->setGeometry(0, 0, 100, 100);
  field->setGeometry(110, 0, 100, 22);
  button->setGeometry(110, 30, 60, 20);
  check->setGeometry(110, 60, 60, 20);
  popup->setGeometry(110, 90, 50, 20);
  other->setGeometry(110, 120, 60, 20);
  list->AddRow({"a"});
  popup->SetItems({"a", "b"});
  // The list, button and pop-up are left out of the tab order; the field and both check boxes stay
  // in it.
  list->SetTabStop(false);
  button->SetTabStop(false);
  popup->SetTabStop(false);
  field->SetTabStop(true);
  check->SetTabStop(true);
  other->SetTabStop(true);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The window is made active so that focusWidget reports its controls while Tab moves the focus.
  QApplication::setActiveWindow(&window);

  field->setFocus();
  std::vector<QWidget*> visited;
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget());
  }
  // From the field, Tab skips the button and pop-up, goes to check and then other, and wraps round
  // to the field.
  EXPECT_EQ(visited, (std::vector<QWidget*>{check, other, field}));

  // A click on the list's first row gives the list the focus and selects that row, although the
  // list is no tab stop.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, {10, 5});
  EXPECT_TRUE(list->hasFocus());
  EXPECT_EQ(list->ListIndex(), 0);
}

}  // namespace
