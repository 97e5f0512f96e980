// The runner template and the camera rig of the game's content: what the level scene and the
// shop scene rely on when they place them.
#include "RunnerFixture.h"
#include "platform/camera/Camera.h"
#include "runner/CameraController.h"

namespace sundae::test {
namespace {

class RunnerContentTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    const ContentReport report = ContentLoader::Load(world, SUNDAE_SOURCE_DIR "/content");
    // Other folders are checked by their own tests; faults in the runner's files count here.
    for (const ContentFault& f : report.faults()) {
      const std::string text = f.ToString();
      if (text.find("Runner/") != std::string::npos || text.find("runner") != std::string::npos) ADD_FAILURE() << text;
    }
  }
  GameObject& Place(const std::string& path) {
    const Template* t = LoadTemplate(world, path);
    EXPECT_NE(t, nullptr) << path;
    return Instantiate(world, *t);
  }
};

TEST_F(RunnerContentTest, RunnerTemplateHasItsStackTriggerBodyAndAnimator) {
  GameObject& runner = Place("Runner/Player");
  Player& p = *runner.GetComponent<Player>();
  EXPECT_EQ(runner.transform().position().y, Player::kRunningHeight);
  ASSERT_NE(p.Icecreams(), nullptr);
  EXPECT_TRUE(p.Icecreams()->transform().IsChildOf(&runner.transform()));
  EXPECT_EQ(p.Icecreams()->transform().childCount(), 0u);
  ASSERT_TRUE(p.animator());
  EXPECT_EQ(p.animator()->gameObject(), &runner);
  EXPECT_GT(p.moveSpeed(), 0.0f);
  EXPECT_GT(p.angularSpeed(), 0.0f);

  // One trigger on the runner itself, so each touched object is reported once.
  auto colliders = runner.GetComponentsInChildren<Collider>();
  ASSERT_EQ(colliders.size(), 1u);
  EXPECT_TRUE(colliders[0]->isTrigger());
  EXPECT_NE(dynamic_cast<BoxCollider*>(colliders[0].Get()), nullptr) << "the runner's own box comes first";
  ASSERT_TRUE(runner.GetComponent<Rigidbody>());
  EXPECT_TRUE(runner.GetComponent<Rigidbody>()->isKinematic());

  // "Reverse" is a declared parameter that switches the animation.
  const std::string before = p.animator()->currentStateName();
  p.StartCoroutine(p.GoDown());
  Frames(2);
  EXPECT_TRUE(p.animator()->GetBool("Reverse"));
  EXPECT_NE(p.animator()->currentStateName(), before);
  EXPECT_FALSE(Log::Contains("not declared"));
}

TEST_F(RunnerContentTest, CameraRigFollowsTheRunnerItIsGiven) {
  GameObject& runner = Place("Runner/Player");
  GameObject& rig = Place("Runner/CameraRig");
  auto cam = rig.GetComponentInChildren<CameraController>();
  ASSERT_TRUE(cam);
  EXPECT_EQ(Camera::Main(world).Get(), rig.GetComponentInChildren<Camera>().Get());
  EXPECT_GT(cam->followSpeed(), 0.0f);
  const Quat turned = cam->transform().rotation();

  runner.GetComponent<Player>()->DeActiveMovement(0, true, true);
  runner.transform().SetPosition(Vec3(0.8f, 0.5f, 12));
  cam->SetTarget(runner.Self());
  cam->CanFollow(true);
  Seconds(3);
  EXPECT_LT(glm::distance(cam->transform().position(), runner.transform().position() + cam->offset()), 0.01f);
  EXPECT_EQ(cam->transform().rotation(), turned) << "never turns";
}

}  // namespace
}  // namespace sundae::test
