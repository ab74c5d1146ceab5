#include "base/hit_kinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "base/tags.h"

namespace bf {
namespace {

// Every hit-box tag names one kind and that kind gives the tag back: two rows
// sharing a kind, or a tag spelt two ways, would send a blade to the wrong death.
TEST(HitKinds, EachHitBoxTagNamesOneKindAndBack) {
  const std::pair<std::string_view, HitKind> rows[] = {
      {tags::playerHitBoxSword, {Weapon::Sword, true}},     {tags::playerHitBoxAssasin, {Weapon::Assasin, true}},
      {tags::playerHitBoxHunter, {Weapon::Hunter, true}},   {tags::playerHitBoxGun, {Weapon::Gun, true}},
      {tags::playerHitBoxCaptain, {Weapon::Captain, true}}, {tags::playerHitBoxTrapper, {Weapon::Trapper, true}},
      {tags::monsterSlimPlayer, {Weapon::Slime, true}},     {tags::enemyHitBoxSword, {Weapon::Sword, false}},
      {tags::enemyHitBoxAssasin, {Weapon::Assasin, false}}, {tags::enemyHitBoxHunter, {Weapon::Hunter, false}},
      {tags::enemyHitBoxGun, {Weapon::Gun, false}},         {tags::enemyHitBoxCaptain, {Weapon::Captain, false}},
      {tags::monsterSlim, {Weapon::Slime, false}},
  };
  std::set<std::pair<int, bool>> seen;
  for (const auto& [tag, kind] : rows) {
    const std::optional<HitKind> got = hitKindOfTag(tag);
    ASSERT_TRUE(got.has_value()) << tag;
    EXPECT_EQ(*got, kind) << tag;
    EXPECT_EQ(hitBoxTag(kind), tag);
    EXPECT_TRUE(seen.insert({static_cast<int>(kind.weapon), kind.players}).second) << tag;
  }
}

TEST(HitKinds, OtherTagsNameNoKind) {
  for (std::string_view tag : {tags::player, tags::enemy, tags::monster, tags::playerHitBox, tags::enemyHitBox,
                               tags::turn180, tags::x2, std::string_view("playerhitboxsword"), std::string_view()})
    EXPECT_FALSE(hitKindOfTag(tag).has_value()) << "'" << tag << "'";
}

}  // namespace
}  // namespace bf
