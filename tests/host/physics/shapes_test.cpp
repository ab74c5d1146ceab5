// Our exact overlap tests against Bullet's contactPairTest (distance < 0) on
// random placements of every pair of shapes, away from the touching band.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "host/physics/shapes.h"
#include "platform/math.h"
#include "platform/random.h"
#include "support/test_world.h"

namespace bf {
namespace {

struct Placed {
  WorldShape shape;
  std::unique_ptr<btCollisionShape> bullet;
  btTransform pose;
};

Placed place(Random& r, int kind) {
  Placed p;
  Vec3 c{r.floatInclusive(-1.5f, 1.5f), r.floatInclusive(-1.5f, 1.5f), r.floatInclusive(-1.5f, 1.5f)};
  Quat q = glm::normalize(Quat(r.floatInclusive(-1, 1), r.floatInclusive(-1, 1), r.floatInclusive(-1, 1),
                               r.floatInclusive(-1, 1)));
  glm::mat3 axes = glm::mat3_cast(q);
  p.pose = btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(c.x, c.y, c.z));
  p.shape.center = c;
  p.shape.axes = axes;
  if (kind == 0) {
    float rad = r.floatInclusive(0.2f, 1.0f);
    p.shape.kind = WorldShape::Kind::Sphere;
    p.shape.radius = rad;
    p.bullet = std::make_unique<btSphereShape>(rad);
  } else if (kind == 1) {
    float rad = r.floatInclusive(0.2f, 0.8f), half = r.floatInclusive(0.0f, 1.0f);
    p.shape.kind = WorldShape::Kind::Capsule;
    p.shape.radius = rad;
    p.shape.segA = c - axes[1] * half;
    p.shape.segB = c + axes[1] * half;
    p.bullet = std::make_unique<btCapsuleShape>(rad, 2 * half);
  } else {
    Vec3 h{r.floatInclusive(0.1f, 1.0f), r.floatInclusive(0.1f, 1.0f), r.floatInclusive(0.1f, 1.0f)};
    p.shape.kind = WorldShape::Kind::Box;
    p.shape.halfExtents = h;
    p.bullet = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
  }
  return p;
}

struct DeepestContact : btCollisionWorld::ContactResultCallback {
  float deepest = 1e9f;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    deepest = std::min(deepest, static_cast<float>(cp.getDistance()));
    return 0;
  }
};

TEST(PhysicsShapes, ExactTestsAgreeWithBullet) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  Random r(7);
  int compared = 0, overlapping = 0;
  for (int ka = 0; ka < 3; ++ka) {
    for (int kb = ka; kb < 3; ++kb) {
      for (int i = 0; i < 400; ++i) {
        Placed a = place(r, ka), b = place(r, kb);
        btCollisionObject oa, ob;
        oa.setCollisionShape(a.bullet.get());
        oa.setWorldTransform(a.pose);
        ob.setCollisionShape(b.bullet.get());
        ob.setWorldTransform(b.pose);
        DeepestContact cb;
        world.contactPairTest(&oa, &ob, cb);
        // Too near touching to score: Bullet rounds box edges by its 0.04 margin in
        // GJK, and its box-box points near contact are estimates (seen off by 0.02).
        if (cb.deepest > -0.025f && cb.deepest < 0.025f) continue;
        bool bulletSays = cb.deepest < 0;
        EXPECT_EQ(overlaps(a.shape, b.shape), bulletSays) << "kinds " << ka << "," << kb << " case " << i << " bullet deepest " << cb.deepest;
        EXPECT_EQ(overlaps(b.shape, a.shape), bulletSays);
        ++compared;
        overlapping += bulletSays;
      }
    }
  }
  // Both answers must be well represented for the comparison to mean anything.
  EXPECT_GT(compared, 1500);
  EXPECT_GT(overlapping, 300);
  EXPECT_LT(overlapping, compared - 300);
}

TEST(PhysicsShapes, BoundsHoldTheShape) {
  WorldShape box;
  box.kind = WorldShape::Kind::Box;
  box.halfExtents = {1, 2, 3};
  box.axes = glm::mat3_cast(math::euler(0, 90, 0));
  Aabb b = boundsOf(box);
  EXPECT_NEAR(b.max.x, 3, 1e-5f);
  EXPECT_NEAR(b.max.z, 1, 1e-5f);
}

bool sameBits(Vec3 a, Vec3 b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// The sync places a child at its root's origin without the root's matrix: the
// place must be the matrix's to the bit (signed zeros included), or refused.
TEST(PhysicsShapes, OriginUnderRootIsTheMatrixsToTheBit) {
  auto w = test::makeWorld();
  GameObject& root = w->createObject("Root");
  GameObject& child = w->createObject("Child", &root);
  struct Pose {
    Vec3 p;
    Quat q;
    Vec3 s;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Pose> sure = {
      {{-0.0f, 0.0f, -0.0f}, Quat(1, 0, 0, 0), Vec3(1)},
      {{1.5f, -0.0f, -3.25f}, Quat(-0.0f, -0.0f, 1, -0.0f), {2, -1, 0.5f}},
      {{0.0f, -7, 0.0f}, Quat(0.6f, -0.0f, 0.8f, 0.0f), {-0.0f, 0.0f, 1e30f}},
      {{3e38f, -3e38f, 1e-40f}, Quat(1.9f, -1.9f, 0.3f, 2), {-1e30f, 3, -0.0f}},
  };
  Random r(7);
  for (int i = 0; i < 200; ++i) {
    auto pick = [&r](float lo, float hi) {
      float v = r.floatInclusive(lo, hi);
      int k = r.intInclusive(0, 5);
      return k == 0 ? 0.0f : k == 1 ? -0.0f : v;
    };
    sure.push_back({{pick(-40, 40), pick(-40, 40), pick(-40, 40)},
                    Quat(pick(-2, 2), pick(-2, 2), pick(-2, 2), pick(-2, 2)),
                    {pick(-5, 5), pick(-5, 5), pick(-5, 5)}});
  }
  for (const Pose& pose : sure) {
    root.transform().setPosition(pose.p);
    root.transform().setLocalRotation(pose.q);
    root.transform().setLocalScale(pose.s);
    for (Vec3 local : {Vec3(0.0f), Vec3(-0.0f), Vec3(0.0f, -0.0f, 0.0f)}) {
      child.transform().setLocalPosition(local);
      Vec3 out{123};
      ASSERT_TRUE(originUnderRoot(pose.p, pose.q, pose.s, out));
      // What the sync worked out before, and what the child's transform says.
      Vec3 want = Vec3(root.transform().localToWorldMatrix() * glm::vec4(local, 1));
      EXPECT_TRUE(sameBits(out, want)) << out.x << " " << out.y << " " << out.z << " against " << want.x << " "
                                       << want.y << " " << want.z;
      EXPECT_TRUE(sameBits(out, child.transform().position()));
    }
  }
  // Where a zero times an entry is not a zero, or an entry may overflow.
  const Pose refused[] = {
      {{inf, 0, 0}, Quat(1, 0, 0, 0), Vec3(1)},          {{0, nan, 0}, Quat(1, 0, 0, 0), Vec3(1)},
      {{0, 0, 0}, Quat(nan, 0, 0, 0), Vec3(1)},          {{0, 0, 0}, Quat(1, 0, 2.5f, 0), Vec3(1)},
      {{0, 0, 0}, Quat(1, 0, 0, 0), {1, 1e31f, 1}},      {{0, 0, 0}, Quat(1, 0, 0, 0), {1, 1, -inf}},
  };
  for (const Pose& pose : refused) {
    Vec3 out{123};
    EXPECT_FALSE(originUnderRoot(pose.p, pose.q, pose.s, out));
  }
}

// A collider's centre skips the rotation when its offset is +0: the place
// must be the rotated offset's to the bit, signed zeros included, and a
// rotation that is not finite must still spoil it as it would.
TEST(PhysicsShapes, OffsetByIsTheRotatedOffsetToTheBit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Vec3> places = {Vec3(0.0f), Vec3(-0.0f), {-0.0f, 2.5f, 0.0f}, {1e-40f, -3e38f, -7}};
  std::vector<Quat> rotations = {Quat(1, 0, 0, 0), Quat(-0.0f, -0.0f, 1, -0.0f), Quat(0.6f, -0.0f, 0.8f, 0.0f),
                                 Quat(1.9f, -1.9f, 0.3f, 2), Quat(-1, -0.0f, -0.0f, -0.0f)};
  std::vector<Vec3> offsets = {Vec3(0.0f), Vec3(-0.0f), {0.0f, -0.0f, 0.0f}, {0.0f, 0.0f, 1.25f}, {-0.5f, 3, 1e-30f}};
  Random r(11);
  for (int i = 0; i < 100; ++i) {
    auto pick = [&r](float lo, float hi) {
      int k = r.intInclusive(0, 4);
      return k == 0 ? 0.0f : k == 1 ? -0.0f : r.floatInclusive(lo, hi);
    };
    places.push_back({pick(-40, 40), pick(-40, 40), pick(-40, 40)});
    rotations.push_back(Quat(pick(-1, 1), pick(-1, 1), pick(-1, 1), pick(-1, 1)));
  }
  for (Vec3 p : places)
    for (Quat q : rotations)
      for (Vec3 o : offsets) {
        Vec3 got = offsetBy(p, q, o), want = p + q * o;
        EXPECT_TRUE(sameBits(got, want)) << got.x << " " << got.y << " " << got.z << " against " << want.x << " "
                                         << want.y << " " << want.z;
      }
  // Not finite: a zero offset times an infinite or NaN rotation is NaN, not p.
  for (Quat q : {Quat(nan, 0, 0, 0), Quat(1, inf, 0, 0), Quat(1, 0, -inf, 0), Quat(1, 0, 0, nan)}) {
    Vec3 got = offsetBy({1, 2, 3}, q, Vec3(0.0f));
    EXPECT_TRUE(std::isnan(got.x) || std::isnan(got.y) || std::isnan(got.z)) << got.x << " " << got.y << " " << got.z;
  }
}

}  // namespace
}  // namespace bf
