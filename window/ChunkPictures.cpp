#include "window/ChunkPictures.h"

#include "data/DataManager.h"
#include "data/Scenes.h"
#include "level/ChunkChoice.h"
#include "level/LevelGenerator.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/content/Template.h"
#include "platform/ui/Canvas.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "runner/CameraController.h"
#include "runner/Player.h"
#include "setup/GameSetup.h"
#include "window/SdlWindow.h"

namespace sundae {

namespace {

constexpr float kAboveHeight = 12.0f;
// Half the picture's height seen from above, in metres: the track's width and the props beside
// it fit across the portrait picture, with a little of the chunks before and after.
constexpr float kAboveHalfHeight = 4.3f;
// The runner stands this far before the chunk's start for the follow camera's picture.
constexpr float kRunnerLeadIn = 0.5f;
constexpr float kRunnerHeight = 0.5f;

bool LevelOpened(World& world, const std::string& path) {
  Ref<DataManager> manager = world.FindObjectOfType<DataManager>();
  if (!manager) return false;
  const std::vector<std::string>& chunks = manager->LevelChunksIndexes();
  return !chunks.empty() && chunks.back() == path;
}

// The picture's own camera: every camera of the level steps aside, and so does the interface.
Camera& PictureCamera(World& world) {
  for (const Ref<Camera>& c : world.FindObjectsOfType<Camera>()) c->SetEnabled(false);
  for (const Ref<Canvas>& c : world.FindObjectsOfType<Canvas>()) c->gameObject()->SetActive(false);
  GameObject& obj = world.CreateObject("Sheet camera");
  obj.SetTag(Camera::kMainCameraTag);
  return obj.AddComponent<Camera>();
}

}  // namespace

ChunkPictures::ChunkPictures(std::string contentDir, std::string dataDir)
    : contentDir_(std::move(contentDir)), dataDir_(std::move(dataDir)), window_(std::make_unique<SdlWindow>()) {}

ChunkPictures::~ChunkPictures() {
  renderer_.reset();  // before the window's GL context goes
}

bool ChunkPictures::Open(std::string& error) {
  if (!window_->Open("Sundae Run chunk sheet", kWidth, kHeight, error)) return false;
  renderer_ = std::make_unique<render::Renderer>(contentDir_);
  if (!renderer_->valid()) {
    error = "the renderer cannot start on this OpenGL (" + window_->glVersion() + "); the log says why";
    return false;
  }
  int ww = 0, wh = 0;
  window_->Sizes(ww, wh, drawableWidth_, drawableHeight_);
  return true;
}

bool ChunkPictures::Take(const std::string& path, const std::string& aboveFile, const std::string& followFile,
                         ChunkParts& parts, std::string& error) {
  World world;
  AppOptions app;
  app.contentDir = contentDir_;
  app.dataDir = dataDir_;
  app.seed = 1;
  if (!GameSetup::Prepare(world, app, error)) return false;
  world.Service<ChunkChoice>().Set({path});
  world.Service<Screen>().SetSize(drawableWidth_, drawableHeight_);
  if (!Scenes::HasLevel(world, error)) return false;
  world.LoadSceneImmediately(Scenes::kLevel);
  int frames = 0;
  while (!LevelOpened(world, path) && frames++ < kOpenFrames) world.Step(World::kFrameStep);
  if (!LevelOpened(world, path)) {
    error = "the level made of " + path + " did not open within " + std::to_string(kOpenFrames) + " frames";
    return false;
  }
  for (int i = 0; i < kSettleFrames; ++i) world.Step(World::kFrameStep);

  const size_t placed = world.FindObjectOfType<DataManager>()->LevelChunksIndexes().size();
  const float chunkStart = LevelGenerator::kChunkStep * static_cast<float>(placed - 1);
  // What the chunk holds as its template places it: in the level its spare holders may have
  // given way to the holders its order needs. Built in a world of its own that never wakes up.
  parts = {};
  if (const Template* chunk = LoadTemplate(world, path)) {
    World scratch;
    scratch.BeginBuild();
    parts = ChunkParts::Of(Instantiate(scratch, *chunk, nullptr, Vec3(0), math::Identity()));
  }
  // The follow camera waits hidden until the run starts.
  const std::vector<Ref<CameraController>> rigs = world.FindObjectsOfType<CameraController>(true);
  const Ref<CameraController> follow = rigs.empty() ? Ref<CameraController>() : rigs.front();
  const Ref<Camera> followLens = follow ? follow->gameObject()->GetComponent<Camera>() : Ref<Camera>();
  const Ref<Player> runner = world.FindObjectOfType<Player>();
  Camera& camera = PictureCamera(world);
  Transform& pose = camera.gameObject()->transform();
  const render::Viewport viewport{0, 0, drawableWidth_, drawableHeight_};

  // From above: looking straight down on the chunk's middle, the track running up the picture.
  pose.SetPosition(Vec3(0, kAboveHeight, chunkStart + LevelGenerator::kChunkStep * 0.5f));
  pose.SetEulerAngles(Vec3(90, 0, 0));
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(kAboveHalfHeight);
  renderer_->Draw(world, drawableWidth_, drawableHeight_, viewport);
  if (!render::SaveScreenshot(aboveFile, viewport, error)) return false;

  // From the follow camera, the runner at the chunk's start, as the player comes to it.
  const Vec3 runnerAt(0, kRunnerHeight, chunkStart - kRunnerLeadIn);
  if (runner) runner->gameObject()->transform().SetPosition(runnerAt);
  camera.SetOrthographic(false);
  if (follow) {
    pose.SetPosition(runnerAt + follow->offset());
    pose.SetRotation(follow->gameObject()->transform().rotation());
  }
  if (followLens) {
    camera.SetFieldOfView(followLens->fieldOfView());
    camera.SetNearClipPlane(followLens->nearClipPlane());
    camera.SetFarClipPlane(followLens->farClipPlane());
  }
  renderer_->Draw(world, drawableWidth_, drawableHeight_, viewport);
  return render::SaveScreenshot(followFile, viewport, error);
}

}  // namespace sundae
