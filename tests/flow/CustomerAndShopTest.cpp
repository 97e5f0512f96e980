// A customer's dressing, faces and bubble, and the shop shutter's two ways of opening.
#include <gtest/gtest.h>

#include "flow/Customer.h"
#include "flow/Shop.h"
#include "platform/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiRect.h"
#include "tests/platform/WorldFixture.h"

namespace sundae::test {
namespace {

// A customer put together by hand from bare objects, without the game's template. SetParts and
// SetClothsMaterials stand in for the links a scene would supply. The mesh has two material slots,
// skin at 0 and cloth at 1, and the tests compare material addresses, so empty materials are
// enough.
class CustomerTest : public WorldTest {
 protected:
  void SetUp() override {
    // Some tests look for messages in the log, so lines left by an earlier test must not be found
    // there.
    Log::Clear();
    GameObject& obj = world.CreateObject("Customer");
    GameObject& faces = world.CreateObject("Faces", &obj.transform());
    // Child order is the face index, so 0 to 3 exist and the 7 used further down does not.
    for (int i = 0; i < 4; ++i) world.CreateObject("Face" + std::to_string(i), &faces.transform());
    GameObject& hand = world.CreateObject("Hand", &obj.transform());
    GameObject& bg = world.CreateObject("Bg", &obj.transform());
    GameObject& slots = world.CreateObject("Slots", &obj.transform());
    GameObject& body = world.CreateObject("Body", &obj.transform());
    MeshRenderer& mesh = body.AddComponent<MeshRenderer>();
    mesh.SetMaterials({&skin, &cloths[0]});
    customer = &obj.AddComponent<Customer>();
    customer->SetParts(faces.Self(), hand.Self(), bg.AddComponent<UiRect>().Self<UiRect>(), slots.Self(),
                       mesh.Self<MeshRenderer>());
    customer->SetClothsMaterials({&cloths[0], &cloths[1], &cloths[2]});
  }
  // One flag for each face in child order. activeSelf ignores the parents, so the result does not
  // depend on whether the customer itself is active.
  std::vector<bool> FacesShown() {
    std::vector<bool> out;
    for (Transform* f : customer->faces()->transform().children()) out.push_back(f->gameObject()->activeSelf());
    return out;
  }
  const Material* Cloth() { return customer->mesh()->materials()[1]; }

  Material skin;
  Material cloths[3];
  Customer* customer = nullptr;
};

TEST_F(CustomerTest, FirstFrameHidesTheBubbleAndShowsTheNeutralFace) {
  Frames(1);
  EXPECT_EQ(FacesShown(), (std::vector<bool>{true, false, false, false}));
  EXPECT_FALSE(customer->OrdersParent()->activeSelf());
  EXPECT_FALSE(customer->OrdersParentBg()->gameObject()->activeSelf());
  // The bubble is two separate objects, the slots and their background, and the call must switch
  // both.
  customer->ShowOrderUI(true);
  EXPECT_TRUE(customer->OrdersParent()->activeSelf());
  EXPECT_TRUE(customer->OrdersParentBg()->gameObject()->activeSelf());
  customer->ShowFace(3);
  EXPECT_EQ(FacesShown(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(CustomerTest, ShowWithMinusOneDressesInTheDrawnCloth) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    // The draw is foretold: seed, take the number Show should take, then seed again so that Show
    // meets the same stream. This holds only while Show's first draw is Range(0, 3), whose upper
    // bound is excluded, giving 0, 1 or 2.
    world.random().Seed(seed);
    const int expected = world.random().Range(0, 3);
    world.random().Seed(seed);
    // Switched off first, so the check below proves that Show turns the customer on.
    customer->gameObject()->SetActive(false);
    EXPECT_EQ(customer->Show(-1), expected);
    EXPECT_TRUE(customer->gameObject()->activeSelf());
    EXPECT_EQ(Cloth(), &cloths[expected]);
    EXPECT_EQ(customer->mesh()->materials()[0], &skin) << "only the cloth slot changes";
  }
}

TEST_F(CustomerTest, ShowWithAClothIndexUsesItAndStillDraws) {
  for (int k = 0; k < 3; ++k) {
    world.random().Seed(4);
    EXPECT_EQ(customer->Show(k), k);
    EXPECT_EQ(Cloth(), &cloths[k]);
    // The number that follows Show(k) is compared with the one that follows a single Range(0, 3)
    // from the same seed. If Show skipped its draw when given a cloth, every later draw in the
    // level would shift by one.
    const int next = world.random().Range(0, 1000);
    world.random().Seed(4);
    world.random().Range(0, 3);
    EXPECT_EQ(world.random().Range(0, 1000), next) << "one draw was made";
  }
}

TEST_F(CustomerTest, AClothOrFaceThatDoesNotExistIsReportedAndChangesNothing) {
  customer->SetCloth(1);
  // With three cloths, 3 is the first index past the end. Cloth 1 was put on beforehand so that a
  // fall back to cloth 0 would be noticed.
  customer->SetCloth(3);
  EXPECT_EQ(Cloth(), &cloths[1]);
  EXPECT_TRUE(Log::Contains("no cloth material 3"));
  customer->ShowFace(2);
  customer->ShowFace(7);
  EXPECT_TRUE(Log::Contains("no face 7"));
}

class ShopTest : public WorldTest {
 protected:
  void SetUp() override {
    GameObject& obj = world.CreateObject("ShopWindow");
    GameObject& shield = world.CreateObject("Shield", &obj.transform());
    // x and z are different and not zero, so a shutter that lost or swapped them while moving in y
    // would fail the comparison.
    shield.transform().SetLocalPosition(Vec3(3, 1.4f, 2));
    shop = &obj.AddComponent<Shop>();
    shop->SetShopWindowShield(shield.Self());
  }
  // The position is relative to the shop window, the shutter's parent, which is also the space in
  // which kOpenY and kClosedY are compared.
  Vec3 Shield() { return shop->shopWindowShield()->transform().localPosition(); }
  Shop* shop = nullptr;
};

TEST_F(ShopTest, MovingFastPlacesTheShutterAtOnceKeepingXAndZ) {
  // The second argument asks for the fast way. No frame runs before the check, so the shutter has
  // to be in place when the call returns.
  shop->OpenShop(true, true);
  EXPECT_EQ(Shield(), Vec3(3, Shop::kOpenY, 2));
  shop->OpenShop(false, true);
  EXPECT_EQ(Shield(), Vec3(3, Shop::kClosedY, 2));
}

TEST_F(ShopTest, OpeningSlowlySlidesOverOneSecond) {
  shop->OpenShop(true, false);
  // A slow opening starts from the closed height, not from the 1.4 set up above.
  EXPECT_FLOAT_EQ(Shield().y, Shop::kClosedY) << "nothing moves before the first frame";
  // Halfway the shutter must be strictly between both heights. After the full second it must have
  // landed on the open height, not merely come near it.
  Seconds(0.5f);
  EXPECT_GT(Shield().y, Shop::kClosedY);
  EXPECT_LT(Shield().y, Shop::kOpenY);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(Shield().y, Shop::kOpenY);
  EXPECT_FLOAT_EQ(Shield().x, 3.0f);
}

}  // namespace
}  // namespace sundae::test
