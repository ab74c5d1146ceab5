#include "content/ui_builder.h"

#include <gtest/gtest.h>

#include "host/ui/ui_tree.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/test_world.h"

namespace bf {
namespace {

using test::Counter;

TEST(UiBuilderBackdrop, CoversTheScreenFromAnyDialogAndStopsPressesToWhatIsUnder) {
  auto w = test::makeWorld();
  UiBuilder ui(*w);
  GameObject& canvas = ui.root("Canvas");
  Counter& counter = w->createObject("logic").addComponent<Counter>();
  Button& under = ui.button("Under", canvas, "", {0, 0}, {100, 100}, {200, 200});
  under.add(ButtonAction::call(counter.gameObject(), "Counter", "Hit"));
  // A dialog off the screen's middle: its backdrop still covers the screen exactly.
  GameObject& dialog = ui.panel("Dialog", canvas, {0.5f, 0.5f}, {100, -300}, {600, 400});
  GameObject& backdrop = ui.backdrop("Backdrop", dialog);
  Button& ok = ui.button("Ok", dialog, "OK", {0.5f, 0.5f}, {0, 0}, {200, 100});
  ok.add(ButtonAction::call(counter.gameObject(), "Counter", "Hit"));
  EXPECT_EQ(backdrop.getComponent<RectTransform>()->screenRect(), referenceScreen());
  EXPECT_EQ(dialog.children().front(), &backdrop) << "drawn first, under the dialog";

  Input& in = Input::of(*w);
  for (Vec2 p : {Vec2{200, 200}, Vec2{640, 660}}) {  // on the button under it, then on the dialog's own
    in.pointerDown(p);
    in.pointerUp(p);
    w->runFrame();
  }
  EXPECT_EQ(counter.hits, 1) << "only the dialog's button took its press";
  EXPECT_FALSE(in.stickHeld());
  // A press on the backdrop is nobody's: it does not start the stick either.
  in.pointerDown({900, 1700});
  w->runFrame();
  EXPECT_FALSE(in.stickHeld());
  in.pointerUp({900, 1700});

  dialog.setActive(false);
  EXPECT_EQ(buttonAt(*w, {200, 200}), &under);
}

TEST(UiBuilderLabels, ALabelIsFoundOnlyOnAButtonMadeWithOne) {
  auto w = test::makeWorld();
  UiBuilder ui(*w);
  GameObject& canvas = ui.root("Canvas");
  Button& labelled = ui.button("Play", canvas, "PLAY", {0, 0}, {0, 0}, {200, 100});
  Button& bare = ui.button("Icon", canvas, "", {0, 0}, {0, 300}, {200, 100});
  ui.text("IconCaption", bare.gameObject(), "NOT A LABEL", {0, 0}, {0, 0}, {100, 50});
  ASSERT_NE(UiBuilder::labelOf(labelled), nullptr);
  EXPECT_EQ(UiBuilder::labelOf(labelled)->text, "PLAY");
  EXPECT_EQ(UiBuilder::labelOf(bare), nullptr);
  // Renamed after it was made (a button named after its field): still found.
  labelled.gameObject().setName("PlayButton");
  EXPECT_NE(UiBuilder::labelOf(labelled), nullptr);
}

}  // namespace
}  // namespace bf
