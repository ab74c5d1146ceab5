/*
 * Checks the holder object that carries the player's pet: which model it creates, and how it
 * trails the player. The pet number travels from the stored preference through
 * GameManager::PetIndex to the model under the holder, so a test writes the preference before
 * startLevel. While a pet is in use the holder picks a random point beside the player at intervals
 * and runs to it. Later tests change PetIndex directly and drive SpawnPet and DestroyPet by hand.
 */
#include "actors/pet_follow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/anim_names.h"
#include "base/pref_keys.h"
#include "base/tags.h"
#include "content/pet_templates.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

PetFollow& follower(GameFixture& f) { return f.component<PetFollow>("petFollowerObject"); }

// Throws when no object carries the player tag, so callers get a reference they need not check and
// the test fails with a clear message.
GameObject& player(GameFixture& f) {
  GameObject* p = f.world->findWithTag(tags::player);
  if (!p) throw std::runtime_error("no player in the level");
  return *p;
}

// Stored numbers count from 1 while model names count from 0: 1 gives Pet0 and kPetCount gives
// Pet7. 0 means no pet and is valid, so it must not warn.
TEST(PetFollow, TheStoredPetIsCreatedUnderTheHolderAndANumberOutsideTheTableIsNone) {
  struct Case {
    int stored;
    const char* pet;  // the model made, or nullptr for none
    bool warned;
  };
  const Case cases[] = {
      {0, nullptr, false},
      {1, "Pet0", false},
      {kPetCount, "Pet7", false},
      {kPetCount + 1, nullptr, true},
      {-1, nullptr, true},
      {1000, nullptr, true},
  };
  for (const Case& c : cases) {
    GameFixture f;
    f.prefs().setInt(keys::petIndex, c.stored);
    // Counted before the level starts, so a single line logged during the start counts as a
    // warning. A good number must therefore start the level without logging anything.
    const std::size_t before = f.world->log().lineCount();
    GameManager& gm = f.startLevel();
    PetFollow& pf = follower(f);
    GameObject* pet = pf.PetObject.get();
    if (c.pet) {
      ASSERT_NE(pet, nullptr) << c.stored;
      EXPECT_EQ(pet->name(), c.pet) << c.stored;
      EXPECT_EQ(pet->transform().parent(), &pf.transform()) << c.stored;
      EXPECT_TRUE(pf.PetAnim) << c.stored;
      EXPECT_EQ(gm.PetIndex, c.stored);
    } else {
      EXPECT_EQ(pet, nullptr) << c.stored;
      EXPECT_EQ(pf.transform().childCount(), 0) << c.stored;
      EXPECT_EQ(gm.PetIndex, 0) << c.stored;
    }
    // A bad number is logged by those who read it and left in the store.
    EXPECT_EQ(f.world->log().lineCount() > before, c.warned) << c.stored;
    EXPECT_EQ(f.prefs().getInt(keys::petIndex, 0), c.stored);
  }
}

TEST(PetFollow, TheFollowPointStaysBesideThePlayerInWorldAxesOverManyReAims) {
  GameFixture f;
  f.prefs().setInt(keys::petIndex, 3);
  GameManager& gm = f.startLevel();
  PetFollow& pf = follower(f);
  GameObject& p = player(f);
  // The minima start above and the maxima below any allowed offset, so the first sample replaces
  // all four.
  float minA = 10, maxA = -10, minB = 10, maxB = -10;
  Vec3 lastPoint = pf.MasterOfsetPos;
  int reAims = 0;
  for (int i = 0; i < 200; ++i) {
    // The player wanders and turns: the spread must not turn with it.
    p.transform().setPosition({std::sin(i * 0.3f) * 10, 0, std::cos(i * 0.7f) * 10});
    p.transform().lookAt(p.transform().position() + Vec3{std::cos(i * 1.1f), 0, std::sin(i * 1.1f)});
    f.world->runFor(0.55);  // past one re-aim
    const Vec3 at = p.transform().position();
    const Vec3 d = pf.MasterOfsetPos - at;
    // Exact comparison is enough here: both the player's place and the random offset change
    // between rounds, so an unchanged point means that no re-aim took place.
    if (!(pf.MasterOfsetPos == lastPoint)) ++reAims;
    lastPoint = pf.MasterOfsetPos;
    // The point was chosen at most one frame ago; the player has not moved since.
    EXPECT_GE(d.x, PetFollow::kMinX - 1e-4f);
    EXPECT_LE(d.x, PetFollow::kMaxX + 1e-4f);
    EXPECT_GE(d.z, PetFollow::kMinZ - 1e-4f);
    EXPECT_LE(d.z, PetFollow::kMaxZ + 1e-4f);
    EXPECT_NEAR(d.y, 0, 1e-4f);
    minA = std::min(minA, d.x), maxA = std::max(maxA, d.x);
    minB = std::min(minB, d.z), maxB = std::max(maxB, d.z);
    // At 800 units a second the holder is there within the frame.
    const Vec3 gap = pf.transform().position() - pf.MasterOfsetPos;
    EXPECT_LT(std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z), 1e-3f);
  }
  EXPECT_GT(reAims, 190);
  // The draws use the whole range, not one corner of it.
  EXPECT_LT(minA, 2.2f);
  EXPECT_GT(maxA, 2.8f);
  EXPECT_LT(minB, 2.3f);
  EXPECT_GT(maxB, 3.7f);
  EXPECT_TRUE(pf.PetAnim->getBool(anim::isRunning));
  EXPECT_EQ(pf.MasterPos.get(), &p);
  (void)gm;
}

TEST(PetFollow, ItFollowsWhileTheGameIsPausedAndStandsWithNoPetInUse) {
  for (int pet : {0, 2}) {
    GameFixture f;
    f.prefs().setInt(keys::petIndex, pet);
    GameManager& gm = f.startLevel();
    gm.isGamePause = true;
    PetFollow& pf = follower(f);
    const Vec3 start = pf.transform().position();
    player(f).transform().setPosition({20, 0, -15});
    f.world->runFor(1.2);
    const Vec3 at = pf.transform().position();
    if (pet == 0) {
      EXPECT_EQ(at, start) << "no pet: the holder stays";
    } else {
      // The offset lies between 2 and 3 on x and between 2 and 4 on z. From the player at (20,
      // -15) that gives 22.5 give or take 0.5, and -12 give or take 1.
      EXPECT_NEAR(at.x, 22.5f, 0.5f + 1e-4f);
      EXPECT_NEAR(at.z, -12, 1 + 1e-4f);
    }
  }
}

TEST(PetFollow, WithoutAPlayerItKeepsItsLastMaster) {
  GameFixture f;
  f.prefs().setInt(keys::petIndex, 1);
  f.startLevel();
  PetFollow& pf = follower(f);
  GameObject& p = player(f);
  f.world->runFor(0.6);
  ASSERT_EQ(pf.MasterPos.get(), &p);
  // Without the tag a search for the player finds nothing, but the object still exists and is
  // moved next. The follow point must land near its new place, which shows that the kept master is
  // still being tracked and not just remembered.
  p.setTag("Untagged");
  p.transform().setPosition({-30, 0, 30});
  f.world->runFor(1.1);
  EXPECT_EQ(pf.MasterPos.get(), &p);
  EXPECT_GE(pf.MasterOfsetPos.x - (-30.0f), PetFollow::kMinX - 1e-4f);
  EXPECT_LE(pf.MasterOfsetPos.z - 30.0f, PetFollow::kMaxZ + 1e-4f);
  EXPECT_GE(pf.MasterOfsetPos.z - 30.0f, PetFollow::kMinZ - 1e-4f);
}

TEST(PetFollow, SpawnPetReplacesTheModelAndDestroyPetRemovesIt) {
  GameFixture f;
  f.prefs().setInt(keys::petIndex, 1);
  GameManager& gm = f.startLevel();
  PetFollow& pf = follower(f);
  f.world->runFor(0.6);
  ASSERT_TRUE(pf.PetAnim->getBool(anim::isRunning));

  gm.PetIndex = 5;
  pf.DestroyPet();
  pf.SpawnPet();
  f.world->runFrame();
  ASSERT_NE(pf.PetObject.get(), nullptr);
  // PetIndex 5 names the fifth model, which is Pet4.
  EXPECT_EQ(pf.PetObject->name(), "Pet4");
  EXPECT_EQ(pf.transform().childCount(), 1) << "the old model is gone";

  // A number outside the table makes no pet and keeps none.
  gm.PetIndex = kPetCount + 3;
  // There is no DestroyPet call before this one: SpawnPet has to remove the standing model itself,
  // even when the new number yields none.
  pf.SpawnPet();
  f.world->runFrame();
  EXPECT_EQ(pf.PetObject.get(), nullptr);
  EXPECT_EQ(pf.transform().childCount(), 0);

  gm.PetIndex = 2;
  pf.SpawnPet();
  // A fresh model starts standing.
  EXPECT_FALSE(pf.PetAnim->getBool(anim::isRunning));
  pf.DestroyPet();
  f.world->runFrame();
  EXPECT_EQ(pf.PetObject.get(), nullptr);
  EXPECT_EQ(pf.transform().childCount(), 0);
}

}  // namespace
}  // namespace bf
