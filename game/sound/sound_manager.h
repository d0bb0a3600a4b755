#pragma once
// SoundManager: the one player of music and effects. A registry of named sounds (designer data:
// the `infos` list, and the registry data asset it names), two music channels and a pool of
// eight effect voices, with the player's music and effect volumes. Survives scene changes; a
// later copy destroys itself.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/core/singleton_behaviour.h"

namespace game {

enum class BGMType { Primary = 0, Secondary = 1, Num = 2 };

// One designer entry of the registry.
struct SetAudioClipInfo {
    std::string name;          // the key the game plays it by
    std::string resourceName;  // asset under rootPath
    bool isLoop = false;
    static void Reflect(engine::RecordInfo<SetAudioClipInfo>& r);
};

// The registry data asset ("Data/SoundRegistry"): the same entries as `infos`.
struct SoundRegistryData {
    std::vector<SetAudioClipInfo> infos;
    static void Reflect(engine::RecordInfo<SoundRegistryData>& r);
};

struct AudioClipInfo {
    std::string name;
    std::string resourceName;
    bool isLoop = false;
};

class SoundManager final : public SingletonBehaviour<SoundManager> {
  public:
    static constexpr int MaxSENum = 8;

    // ---- designer data ----
    std::string rootPath = "Sound/";
    std::string registryAsset;  // data asset with more entries, read before `infos`; empty: none
    std::vector<SetAudioClipInfo> infos;

    // ---- run time ----
    std::map<std::string, AudioClipInfo> mAudioClipInfos;
    std::array<engine::Ref<engine::AudioSource>, size_t(BGMType::Num)> mBGMSources;
    std::array<engine::Ref<engine::AudioSource>, MaxSENum> mSESources;
    std::array<std::string, size_t(BGMType::Num)> mBGMNames;
    std::array<float, size_t(BGMType::Num)> mBGMRequestVolume{};
    float mBGMVolume = 0;
    float mSEVolume = 0;

    void Awake() override;

    bool PlayBGM(const std::string& bgmName, BGMType type) { return PlayBGM(bgmName, type, 1.0f); }
    // False when the name is not registered or is already the channel's last request.
    bool PlayBGM(const std::string& bgmName, BGMType type, float volume);
    void StopBGM(BGMType type);  // stops the channel and clears its clip
    void PauseBGM(BGMType type);
    bool PlaySE(const std::string& seName) { return PlaySE(seName, 1.0f); }
    // False when not registered or when all eight voices are busy.
    bool PlaySE(const std::string& seName, float volume);
    // Stops the lowest voice playing that effect.
    bool StopSE(const std::string& seName);

    float BGMVolume() const { return mBGMVolume; }
    void SetBGMVolume(float v);  // music playing now follows at once
    float SEVolume() const { return mSEVolume; }
    void SetSEVolume(float v) { mSEVolume = v; }  // effects playing keep their volume

    bool IsRegistered(const std::string& name) const { return mAudioClipInfos.count(name) != 0; }
    engine::AudioSource* BGMSource(BGMType t) {
        return size_t(t) < mBGMSources.size() ? mBGMSources[size_t(t)].get() : nullptr;
    }
    engine::AudioSource* SESource(int i) {
        return (i >= 0 && i < MaxSENum) ? mSESources[size_t(i)].get() : nullptr;
    }

    static void Reflect(engine::TypeInfo<SoundManager>& t);

  private:
    void Register(const SetAudioClipInfo& info, const std::string& where);
    std::shared_ptr<engine::AudioClip> Clip(const AudioClipInfo& info);
    engine::AudioSource* NewSource();
    // Message forms for buttons and data bindings.
    void PlaySEByName(std::string name) { PlaySE(name); }
    void StopSEByName(std::string name) { StopSE(name); }

    bool mClaimed = false;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::BGMType, "Primary", "Secondary", "Num");
