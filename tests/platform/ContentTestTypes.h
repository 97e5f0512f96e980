#pragma once
// Small component and asset types of the content tests, registered in ContentTestTypes.cpp,
// so these tests do not depend on the game's own types.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/content/Asset.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Template.h"

namespace sundae::test {

class ContentTestRecord : public Asset {
 public:
  std::string m_title;
  int m_weight = 0;
  const ContentTestRecord* m_next = nullptr;
  void Reflect(FieldSink& f) override {
    f.Field("m_title", m_title);
    f.Field("m_weight", m_weight);
    f.Field("m_next", m_next);
  }
};

class ContentTestOtherRecord : public Asset {
 public:
  bool m_on = false;
  void Reflect(FieldSink& f) override { f.Field("m_on", m_on); }
};

class ContentTestPeer : public Component {
 public:
  int m_value = 0;
  int awakeOrder = -1;
  void Reflect(FieldSink& f) override { f.Field("m_value", m_value); }
  static inline int awakeCounter = 0;

 protected:
  void Awake() override { awakeOrder = awakeCounter++; }
};

class ContentTestProbe : public Component {
 public:
  enum class Mode : int { Off = 0, Slow = 1, Fast = 2 };
  struct Row {
    int level = 0;
    const ContentTestRecord* data = nullptr;
    void Reflect(FieldSink& f) {
      f.Field("level", level);
      f.Field("data", data);
    }
  };

  bool m_flag = false;
  int m_count = 0;
  float m_speed = 0;
  std::string m_label;
  Vec3 m_offset{0, 0, 0};
  Quat m_turn{1, 0, 0, 0};
  Color m_tint;
  Mode m_mode = Mode::Off;
  Ref<GameObject> m_target;
  Ref<ContentTestPeer> m_peer;
  const ContentTestRecord* m_record = nullptr;
  const Template* m_prefab = nullptr;
  std::vector<Ref<GameObject>> m_slots;
  std::vector<Row> m_rows;

  // What Awake saw: references and the peer's settings must already be in place.
  bool awoken = false;
  bool targetSetInAwake = false;
  int peerValueInAwake = -1;
  int awakeOrder = -1;

  void Reflect(FieldSink& f) override {
    f.Field("m_flag", m_flag);
    f.Field("m_count", m_count);
    f.Field("m_speed", m_speed);
    f.Field("m_label", m_label);
    f.Field("m_offset", m_offset);
    f.Field("m_turn", m_turn);
    f.Field("m_tint", m_tint);
    f.Field("m_mode", m_mode);
    f.Field("m_target", m_target);
    f.Field("m_peer", m_peer);
    f.Field("m_record", m_record);
    f.Field("m_prefab", m_prefab);
    f.Field("m_slots", m_slots);
    f.Field("m_rows", m_rows);
  }

 protected:
  void Awake() override {
    awoken = true;
    awakeOrder = ContentTestPeer::awakeCounter++;
    targetSetInAwake = m_target.Get() != nullptr;
    peerValueInAwake = m_peer ? m_peer->m_value : -1;
  }
};

// A content folder in the system's temporary folder, removed with the object.
class TempContentDir {
 public:
  TempContentDir();
  ~TempContentDir();
  TempContentDir(const TempContentDir&) = delete;
  TempContentDir& operator=(const TempContentDir&) = delete;
  // Writes `text` to `rel` (folders created as needed).
  void Write(const std::string& rel, const std::string& text) const;
  std::string path() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
};

}  // namespace sundae::test
